/*
 * Keeps two tables, one of forms and one of commands, from a name in lower case to the function
 * that makes or runs it. Registration fills them; creating or running looks a name up and throws
 * `Error` if it is absent. Merely asking whether a name is registered has a side effect: a missing
 * one is remembered for `namesAskedForInVain`.
 */
#include "ui/app/form_registry.h"

#include "base/error.h"
#include "ui/app/form_window.h"

#include <QStringList>

#include <set>

namespace talvo {
namespace {

/// Filled before `main`, in no particular order.
template <class Entry>
class Registry {
public:
    // The table is made at the first call, so a registration that runs before other static objects
    // exist still finds it ready.
    static Registry& instance()
    {
        static Registry registry;
        return registry;
    }

    void add(const QString& name, Entry entry, Library library)
    {
        // A `Mods` entry wins whichever comes first: it overwrites what is there, while a
        // `Standard` one fills only a free name.
        if (library == Library::Mods || !has(name)) entries_[name.toLower()] = std::move(entry);
    }
    bool has(const QString& name) const { return entries_.contains(name.toLower()); }
    const Entry& at(const QString& name) const
    {
        if (!has(name)) throw Error(name + " is not part of this program.");
        return entries_.at(name.toLower());
    }

    /// Notes a name that was asked for and is not here.
    bool ask(const QString& name)
    {
        if (has(name)) return true;
        missed_.insert(name.toLower());
        return false;
    }
    const std::set<QString>& missed() const { return missed_; }

private:
    std::map<QString, Entry> entries_;
    std::set<QString> missed_;
};

using Forms = Registry<FormFactory>;
using Commands = Registry<std::function<void()>>;

}  // namespace

void registerForm(const QString& name, FormFactory factory, Library library)
{
    Forms::instance().add(name, std::move(factory), library);
}

bool isFormRegistered(const QString& name)
{
    return Forms::instance().ask(name);
}

std::unique_ptr<FormWindow> createForm(const QString& name, const FormParams& params)
{
    std::unique_ptr<FormWindow> form = Forms::instance().at(name)(params);
    if (form->objectName().isEmpty()) form->setObjectName(name.toLower());
    return form;
}

void throwWrongFormParam(size_t index)
{
    // The index counts from 0 and the message from 1: index 0 is reported as value 1.
    throw Error(QString("Value %1 given to a form is of the wrong type.").arg(index + 1));
}

NamedCommand::NamedCommand(const char* name, std::function<void()> command, Library library)
{
    Commands::instance().add(name, std::move(command), library);
}

bool isCommandRegistered(const QString& name)
{
    return Commands::instance().ask(name);
}

QStringList namesAskedForInVain()
{
    QStringList names;
    for (const auto* missed : {&Forms::instance().missed(), &Commands::instance().missed()})
        std::ranges::copy(*missed, std::back_inserter(names));
    return names;
}

void runCommand(const QString& name)
{
    Commands::instance().at(name)();
}

}  // namespace talvo
