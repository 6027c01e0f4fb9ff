// Opens forms by class name (see form_registry.h) and knows which are open.
#pragma once

#include "ui/app/form_registry.h"

#include <optional>

namespace talvo {

enum class FormType { Modal, Modeless };

class TaskManager {
public:
    /// Modal: returns when the form has closed. Modeless: an open form of that class comes to the front instead,
    /// and gets no `params`, unless it allows several windows.
    void loadForm(const QString& name, FormType type, const FormParams& params = {});

    /// Shows the form modal and answers its `vRetVal`; nothing when it was refused or left no `Result`.
    template <class Result>
    std::optional<Result> loadFormClassRetVal(const QString& name, const FormParams& params = {})
    {
        const std::any answer = loadFormClassModal(name, params);
        const Result* result = std::any_cast<Result>(&answer);
        return result ? std::optional(*result) : std::nullopt;
    }

    /// The first open modeless form of that class, or null.
    FormWindow* find(const QString& name) const;
    /// Every open form: the modeless ones oldest first, then the modal ones from the bottom up.
    std::vector<FormWindow*> forms() const;
    /// The top modal form, else the modeless one in front; null when there is none.
    FormWindow* activeForm() const;
    /// True while a modeless form is open.
    bool isFormOpen() const { return !aForms_.empty(); }
    bool areDataFormsOpen(const FormWindow* except = nullptr) const;

    void setNeedToRequery(bool need);
    /// Newest first, dropping what they have not saved.
    void closeAll();

    /// For the main window: `form` has come to the front.
    void activated(FormWindow* form);

private:
    friend class FormWindow;
    struct Row {
        QString name;
        FormWindow* form;
    };

    std::any loadFormClassModal(const QString& name, const FormParams& params);
    void loadFormClassModeless(const QString& name, const FormParams& params);
    void remove(FormWindow& form);

    std::vector<Row> aForms_;
    std::vector<FormWindow*> modal_;
    FormWindow* lastActivated_ = nullptr;
};

TaskManager& oTaskManager();

}  // namespace talvo
