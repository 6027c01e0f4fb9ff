// Forms and commands by name. Each registers itself with one line in its own source file, and from then on its menu
// entries are enabled. Names match without regard to case.
//
//     const FormClass<ap_inv_add> apInvAdd{"ap_inv_add"};
//     const FormClass<index_pack, QString> indexPack{"index_pack"};  // its constructor takes a QString
//     const NamedCommand recall{"RecallLastDrop", [] { recallLastDrop(oApp().session()); }};
#pragma once

#include <QString>

#include <any>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace talvo {

class FormWindow;

/// The values handed to a form's constructor.
using FormParams = std::vector<std::any>;
using FormFactory = std::function<std::unique_ptr<FormWindow>(const FormParams&)>;

/// A customer's build registers with `Mods`, and so replaces the standard form or command of that name.
enum class Library { Standard, Mods };

void registerForm(const QString& name, FormFactory factory, Library library);
bool isFormRegistered(const QString& name);
/// Throws `Error` when there is no such class.
std::unique_ptr<FormWindow> createForm(const QString& name, const FormParams& params);

[[noreturn]] void throwWrongFormParam(size_t index);

/// A value that was not given is the blank of its type.
template <class T>
T formParam(const FormParams& params, size_t index)
{
    if (index >= params.size()) return T{};
    if (const T* value = std::any_cast<T>(&params[index])) return *value;
    if constexpr (std::is_same_v<T, QString>) {
        if (const auto* text = std::any_cast<const char*>(&params[index])) return *text;
    }
    throwWrongFormParam(index);
}

template <class Form, class... Params>
class FormClass {
public:
    explicit FormClass(const char* name, Library library = Library::Standard)
    {
        registerForm(
            name, [](const FormParams& params) { return make(params, std::index_sequence_for<Params...>{}); }, library);
    }

private:
    template <size_t... index>
    static std::unique_ptr<FormWindow> make([[maybe_unused]] const FormParams& params, std::index_sequence<index...>)
    {
        return std::unique_ptr<FormWindow>(new Form(formParam<Params>(params, index)...));
    }
};

/// Something that a menu entry runs and that is not a form.
class NamedCommand {
public:
    NamedCommand(const char* name, std::function<void()> command, Library library = Library::Standard);
};

bool isCommandRegistered(const QString& name);
/// Throws `Error` when there is no such command.
void runCommand(const QString& name);

/// The forms and commands that were asked for by name and that this program lacks, such as those of a menu entry or
/// a button that is disabled for the want of them.
QStringList namesAskedForInVain();

}  // namespace talvo
