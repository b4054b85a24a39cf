#pragma once

#include "platform/controls/Form.h"
#include "platform/controls/Layout.h"
#include "platform/core/EventTypes.h"

#include <QWidget>
#include <functional>
#include <map>
#include <string>

namespace datora {

// How the loader makes and configures one class of control.
struct TControlClass {
    std::function<QWidget*(QWidget* parent)> Create;
    // Class-specific values: caption, colour, font colour, alignment, properties.
    std::function<void(QWidget* control, const TControlLayout& layout)> Configure;
    // Binds a handler to a named event ("OnClick"); false when the class has no such event.
    std::function<bool(QWidget* control, const std::string& event, const TNotifyEvent& handler)>
        BindEvent;
};

// Classes the loader knows besides its own TLabel and TButton (a program's own controls).
void RegisterControlClass(const std::string& className, TControlClass controlClass);

using THandlerTable = std::map<std::string, TNotifyEvent>;

// Builds a window from its layout: the window's values, then every control in layout order
// with its handlers bound, the tab order, and the adaptation to the screen (density and the
// window font's text height; see LayoutScaling.h). Unknown classes, handlers or events
// raise an Exception. Returns the controls by name.
std::map<std::string, QWidget*> LoadLayout(TForm& form, const TFormLayout& layout,
                                           const THandlerTable& handlers);

// Fits every window alive that was loaded from a layout to the screen again, as loading it
// now would (after a change of the desktop's text scaling): the window's font, its client
// size and its controls' places and fonts. What the controls show, the window's place on the
// screen and its state stay.
void RefitLoadedLayouts();

// The named control of a loaded window, of the expected class; raises an Exception otherwise.
template <class T>
T* ControlOf(const std::map<std::string, QWidget*>& controls, const std::string& name);

[[noreturn]] void ThrowMissingControl(const std::string& name);

template <class T>
T* ControlOf(const std::map<std::string, QWidget*>& controls, const std::string& name) {
    const auto it = controls.find(name);
    T* control = it == controls.end() ? nullptr : qobject_cast<T*>(it->second);
    if (control == nullptr) {
        ThrowMissingControl(name);
    }
    return control;
}

} // namespace datora
