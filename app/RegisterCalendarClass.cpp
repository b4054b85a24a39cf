/*
 * Describes TCalendar to the layout loader through three callbacks, which create the control,
 * apply its stored properties and attach its event handlers.
 */
#include "app/RegisterCalendarClass.h"

#include "calendar/Calendar.h"
#include "platform/controls/LayoutLoader.h"
#include "platform/controls/LayoutProperty.h"
#include "runtime/Exceptions.h"

namespace datora {

// Must run before the main window is created, since that window's layout names "TCalendar".
void RegisterCalendarClass() {
    TControlClass c;
    c.Create = [](QWidget* parent) { return new TCalendar(parent); };
    c.Configure = [](QWidget* control, const TControlLayout& layout) {
        // The static cast relies on the widget being a TCalendar, as Create makes it.
        auto* calendar = static_cast<TCalendar*>(control);
        for (const auto& [name, value] : layout.Properties) {
            if (name == "StartOfWeek") {
                // Property values arrive as text; the main window's layout gives "0" here.
                calendar->SetStartOfWeek(IntegerProperty<TDayOfWeek>("TCalendar", name, value));
            } else {
                throw Exception("Property " + name + " not found in TCalendar");
            }
        }
    };
    c.BindEvent = [](QWidget* control, const std::string& event, const TNotifyEvent& handler) {
        auto* calendar = static_cast<TCalendar*>(control);
        if (event == "OnChange") {
            calendar->SetOnChange(handler);
        } else if (event == "OnClick") {
            calendar->SetOnClick(handler);
        } else {
            // An unknown event is reported through the result, whereas an unknown property throws.
            return false;
        }
        return true;
    };
    RegisterControlClass("TCalendar", std::move(c));
}

} // namespace datora
