#include "platform/controls/LayoutLoader.h"

#include "platform/controls/Button.h"
#include "platform/controls/Font.h"
#include "platform/controls/Label.h"
#include "platform/controls/LayoutMirroring.h"
#include "platform/controls/LayoutScaling.h"
#include "runtime/Exceptions.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace datora {

namespace {

TControlClass LabelClass() {
    TControlClass c;
    c.Create = [](QWidget* parent) { return new TLabel(parent); };
    c.Configure = [](QWidget* control, const TControlLayout& layout) {
        auto* label = static_cast<TLabel*>(control);
        label->SetCaption(QString::fromStdString(layout.Caption));
        if (layout.Color) {
            label->SetColor(*layout.Color);
        }
        label->SetWordWrap(layout.WordWrap);
        label->SetAlignment(layout.Alignment);
        label->SetAlign(layout.Align);
    };
    c.BindEvent = [](QWidget*, const std::string&, const TNotifyEvent&) { return false; };
    return c;
}

TControlClass ButtonClass() {
    TControlClass c;
    c.Create = [](QWidget* parent) { return new TButton(parent); };
    c.Configure = [](QWidget* control, const TControlLayout& layout) {
        static_cast<TButton*>(control)->SetCaption(QString::fromStdString(layout.Caption));
    };
    c.BindEvent = [](QWidget* control, const std::string& event, const TNotifyEvent& handler) {
        if (event != "OnClick") {
            return false;
        }
        static_cast<TButton*>(control)->SetOnClick(handler);
        return true;
    };
    return c;
}

std::map<std::string, TControlClass>& Classes() {
    static std::map<std::string, TControlClass> classes{{"TLabel", LabelClass()},
                                                        {"TButton", ButtonClass()}};
    return classes;
}

int ScreenDensity(const QWidget& form) {
    if (const auto forced = LayoutDensityOverride()) {
        return *forced;
    }
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    return screen ? RoundHalfAway(screen->logicalDotsPerInch()) : 96;
}

// The largest client area a window can show on its screen with its frame.
QSize AvailableClientSize(const QWidget& form) {
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {};
    }
    const QSize available = screen->availableGeometry().size();
    return {ClientWidthOf(available.width()), ClientHeightOf(available.height())};
}

int TextHeightOf(const QFont& font) {
    if (const auto forced = LayoutTextHeightOverride()) {
        return *forced;
    }
    // The height of a line of text in the font, which is that of "0".
    return QFontMetrics(font).height();
}

void SetOwnFontColor(QWidget* control, TColor color) {
    if (auto* label = qobject_cast<TLabel*>(control)) {
        label->SetFontColor(color);
    }
}

} // namespace

void RegisterControlClass(const std::string& className, TControlClass controlClass) {
    Classes()[className] = std::move(controlClass);
}

void ThrowMissingControl(const std::string& name) {
    throw Exception("Control " + name + " not found");
}

namespace {

// Captions are looked up in the user's language under the window's name; a text without a
// translation stays as stored.
TFormLayout Translated(const TFormLayout& design) {
    TFormLayout layout = design;
    const auto translate = [&design](std::string& text) {
        if (!text.empty()) {
            text = QCoreApplication::translate(design.Name.c_str(), text.c_str()).toStdString();
        }
    };
    translate(layout.Caption);
    for (TControlLayout& control : layout.Controls) {
        translate(control.Caption);
    }
    return layout;
}

} // namespace

std::map<std::string, QWidget*> LoadLayout(TForm& form, const TFormLayout& design,
                                           const THandlerTable& handlers) {
    const TFormLayout layout = Translated(design);
    form.setObjectName(QString::fromStdString(layout.Name));
    form.SetCaption(QString::fromStdString(layout.Caption));
    form.SetColor(layout.Color);
    form.SetBorderIcons(layout.BorderIcons);
    form.SetBounds(layout.Left, layout.Top, layout.Width, layout.Height);

    // Step 1: the window font for the density; step 2 measures its text height.
    const int density = ScreenDensity(form);
    TFontSpec windowFont = layout.Font;
    windowFont.Height = ScaledWindowFontHeight(layout.Font.Height, density);
    form.setFont(MakeFont(windowFont));
    const int textHeight = TextHeightOf(form.font());
    const int designHeight = layout.TextHeight > 0 ? layout.TextHeight : 13;
    const bool scale = textHeight != designHeight;
    if (scale) {
        // The window grows with its controls, so that all of them stay in view.
        form.resize(
            ScaledClientSize(form.size(), textHeight, AvailableClientSize(form), designHeight));
    }

    std::map<std::string, QWidget*> controls;
    std::vector<std::pair<int, QWidget*>> tabOrder;
    std::vector<std::pair<TLabel*, bool>> labels; // with: has its own font
    for (const TControlLayout& entry : layout.Controls) {
        const auto cls = Classes().find(entry.ClassName);
        if (cls == Classes().end()) {
            throw Exception("Class " + entry.ClassName + " not found");
        }
        QWidget* control = cls->second.Create(form.ClientArea());
        control->setObjectName(QString::fromStdString(entry.Name));
        auto* label = qobject_cast<TLabel*>(control);
        if (label != nullptr) {
            label->SetLoading(true);
            labels.emplace_back(label, entry.Font.has_value());
        }
        const QRect stored(entry.Left, entry.Top, entry.Width, entry.Height);
        control->setGeometry(scale ? ScaledControlRect(stored, textHeight, designHeight) : stored);
        if (entry.Font) {
            TFontSpec font = *entry.Font;
            if (scale) {
                font.Height = ScaledOwnFontHeight(font.Height, density, textHeight, designHeight);
            }
            control->setFont(MakeFont(font));
            SetOwnFontColor(control, font.Color);
        } else {
            SetOwnFontColor(control, layout.Font.Color);
        }
        cls->second.Configure(control, entry);
        for (const auto& [event, handlerName] : entry.Events) {
            const auto handler = handlers.find(handlerName);
            if (handler == handlers.end()) {
                throw Exception("Handler " + handlerName + " not found");
            }
            if (!cls->second.BindEvent(control, event, handler->second)) {
                throw Exception("Event " + event + " not found in " + entry.ClassName);
            }
        }
        if (entry.TabOrder >= 0) {
            tabOrder.emplace_back(entry.TabOrder, control);
        }
        controls[entry.Name] = control;
    }
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QWidget*> order;
    order.reserve(tabOrder.size());
    for (const auto& entry : tabOrder) {
        order.push_back(entry.second);
    }
    form.SetTabOrderList(std::move(order));

    form.AlignControls();
    // Mirrored before the labels fit their scaled fonts, so that each keeps the edge it is
    // aligned to on screen.
    MirrorLoadedLayout(form);
    for (const auto& [label, ownFont] : labels) {
        label->SetLoading(false);
        // A label whose own font the scaling changed fits its text again.
        if (scale && ownFont) {
            label->AdjustBounds();
        }
    }
    form.AlignControls();
    return controls;
}

} // namespace datora
