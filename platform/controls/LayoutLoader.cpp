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
        label->SetCaption(layout.Caption);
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
        static_cast<TButton*>(control)->SetCaption(layout.Caption);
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

// A function-local static, built on the first call, so a static initialiser in another source file
// can register a class before main.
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
    // Without a screen the density falls back to 96, at which ScaledWindowFontHeight leaves the
    // stored height alone.
    return screen ? RoundHalfAway(screen->logicalDotsPerInch()) : 96;
}

// The largest client area a window can show on its screen with its frame.
QSize AvailableClientSize(const QWidget& form) {
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    // A default QSize is invalid (-1 by -1), which ScaledClientSize takes as no limit.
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

// Controls other than labels are left as they are. Despite the name, LoadLayout also passes the
// window's font colour here, for a label without a font of its own.
void SetOwnFontColor(QWidget* control, TColor color) {
    if (auto* label = qobject_cast<TLabel*>(control)) {
        label->SetFontColor(color);
    }
}

} // namespace

// A name already in the table is replaced, the built-in TLabel and TButton included.
void RegisterControlClass(const std::string& className, TControlClass controlClass) {
    Classes()[className] = std::move(controlClass);
}

// Kept out of the ControlOf template so that the header needs no exception include; reached for an
// unknown name and for a control of another class.
void ThrowMissingControl(const std::string& name) {
    throw Exception("Control " + name + " not found");
}

namespace {

// Captions are looked up in the user's language under the window's name; a text without a
// translation stays as stored.
TFormLayout Translated(const TFormLayout& design) {
    TFormLayout layout = design;
    const auto translate = [&design](QString& text) {
        if (!text.isEmpty()) {
            text = QCoreApplication::translate(design.Name.c_str(), text.toUtf8().constData());
        }
    };
    translate(layout.Caption);
    for (TControlLayout& control : layout.Controls) {
        translate(control.Caption);
    }
    return layout;
}

// How the controls are adapted to the screen: the density, and the window font's text height
// against the one the layout was designed with.
struct TScreenFit {
    int density;
    int textHeight;
    int designHeight;
    bool scale;
};

// The window's font for the density (step 1) and the desktop's text scaling, whose text height
// (step 2) says whether the controls are scaled.
TScreenFit FitWindowFont(TForm& form, const TFormLayout& layout) {
    TScreenFit fit{};
    fit.density = ScreenDensity(form);
    TFontSpec windowFont = layout.Font;
    windowFont.Height = ScaledWindowFontHeight(layout.Font.Height, fit.density);
    if (LayoutTextScale() != 1.0) {
        // The desktop's text scaling enlarges the text; the text height then scales the rest.
        windowFont.Height = RoundHalfAway(windowFont.Height * LayoutTextScale());
    }
    form.setFont(MakeFont(windowFont));
    fit.textHeight = TextHeightOf(form.font());
    fit.designHeight = layout.TextHeight > 0 ? layout.TextHeight : 13;
    fit.scale = fit.textHeight != fit.designHeight;
    return fit;
}

// The window grows from its stored client size with its controls, so that all stay in view.
// Its place on the screen is left as it is.
void FitWindowSize(TForm& form, const TFormLayout& layout, const TScreenFit& fit) {
    const QSize stored(std::max(1, ClientWidthOf(layout.Width)),
                       std::max(1, ClientHeightOf(layout.Height)));
    form.resize(fit.scale ? ScaledClientSize(stored, fit.textHeight, AvailableClientSize(form),
                                             fit.designHeight)
                          : stored);
}

// The window's own values, then its fit to the screen.
TScreenFit LoadWindowValues(TForm& form, const TFormLayout& layout) {
    form.setObjectName(QString::fromStdString(layout.Name));
    form.SetCaption(layout.Caption);
    form.SetColor(layout.Color);
    form.SetBorderIcons(layout.BorderIcons);
    form.SetBounds(layout.Left, layout.Top, layout.Width, layout.Height);
    const TScreenFit fit = FitWindowFont(form, layout);
    FitWindowSize(form, layout, fit);
    return fit;
}

// A control's place and font for the screen.
void FitControl(QWidget* control, const TControlLayout& entry, const TScreenFit& fit,
                TColor windowFontColor) {
    const QRect stored(entry.Left, entry.Top, entry.Width, entry.Height);
    control->setGeometry(fit.scale ? ScaledControlRect(stored, fit.textHeight, fit.designHeight)
                                   : stored);
    if (entry.Font) {
        TFontSpec font = *entry.Font;
        if (fit.scale) {
            font.Height =
                ScaledOwnFontHeight(font.Height, fit.density, fit.textHeight, fit.designHeight);
        }
        control->setFont(MakeFont(font));
        SetOwnFontColor(control, font.Color);
    } else {
        SetOwnFontColor(control, windowFontColor);
    }
}

// One control made on the window's client area: its place and font for the screen, its own
// values, and its handlers bound.
QWidget* LoadControl(TForm& form, const TControlLayout& entry, const TScreenFit& fit,
                     TColor windowFontColor, const THandlerTable& handlers) {
    const auto cls = Classes().find(entry.ClassName);
    if (cls == Classes().end()) {
        throw Exception("Class " + entry.ClassName + " not found");
    }
    QWidget* control = cls->second.Create(form.ClientArea());
    control->setObjectName(QString::fromStdString(entry.Name));
    if (auto* label = qobject_cast<TLabel*>(control)) {
        label->SetLoading(true);
    }
    FitControl(control, entry, fit, windowFontColor);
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
    return control;
}

// The controls that take the focus, by their tab order; equal orders keep the layout's order.
std::vector<QWidget*> InTabOrder(std::vector<std::pair<int, QWidget*>> tabOrder) {
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QWidget*> order;
    order.reserve(tabOrder.size());
    for (const auto& entry : tabOrder) {
        order.push_back(entry.second);
    }
    return order;
}

// The layouts the windows alive were loaded from (translated), for fitting them again.
std::map<TForm*, TFormLayout>& LoadedLayouts() {
    static std::map<TForm*, TFormLayout> layouts;
    return layouts;
}

// The steps after the controls are placed: the window's controls aligned and mirrored, then
// the labels whose own font the scaling changed fitted to their text.
void FinishFit(TForm& form, const TScreenFit& fit,
               const std::vector<std::pair<TLabel*, bool>>& labels) {
    form.AlignControls();
    // Mirrored before the labels fit their scaled fonts, so that each keeps the edge it is
    // aligned to on screen.
    MirrorLoadedLayout(form);
    for (const auto& [label, ownFont] : labels) {
        label->SetLoading(false);
        // A label whose own font the scaling changed fits its text again.
        if (fit.scale && ownFont) {
            label->AdjustBounds();
        }
    }
    form.AlignControls();
}

// Fits a loaded window again, as loading it now would. Its controls are found by name; what
// they show and hold, and the window's place and state, stay.
void RefitLayout(TForm& form, const TFormLayout& layout) {
    std::vector<std::pair<TLabel*, bool>> labels; // with: has its own font
    std::vector<std::pair<QWidget*, const TControlLayout*>> placed;
    for (const TControlLayout& entry : layout.Controls) {
        auto* control = form.ClientArea()->findChild<QWidget*>(QString::fromStdString(entry.Name),
                                                               Qt::FindDirectChildrenOnly);
        if (control == nullptr) {
            continue;
        }
        placed.emplace_back(control, &entry);
        if (auto* label = qobject_cast<TLabel*>(control)) {
            // Not fitted to their text while the window's font changes under them.
            label->SetLoading(true);
            labels.emplace_back(label, entry.Font.has_value());
        }
    }
    // The controls first, at a left-to-right window's places, so that the window's new size
    // is aligned for them; the mirroring then measures them from its client area's width.
    const TScreenFit fit = FitWindowFont(form, layout);
    form.AnchorControlsLeft();
    for (const auto& [control, entry] : placed) {
        FitControl(control, *entry, fit, layout.Font.Color);
    }
    FitWindowSize(form, layout, fit);
    FinishFit(form, fit, labels);
}

} // namespace

std::map<std::string, QWidget*> LoadLayout(TForm& form, const TFormLayout& design,
                                           const THandlerTable& handlers) {
    const TFormLayout layout = Translated(design);
    const TScreenFit fit = LoadWindowValues(form, layout);

    std::map<std::string, QWidget*> controls;
    std::vector<std::pair<int, QWidget*>> tabOrder;
    std::vector<std::pair<TLabel*, bool>> labels; // with: has its own font
    for (const TControlLayout& entry : layout.Controls) {
        QWidget* control = LoadControl(form, entry, fit, layout.Font.Color, handlers);
        if (auto* label = qobject_cast<TLabel*>(control)) {
            labels.emplace_back(label, entry.Font.has_value());
        }
        if (entry.TabOrder >= 0) {
            tabOrder.emplace_back(entry.TabOrder, control);
        }
        controls[entry.Name] = control;
    }
    form.SetTabOrderList(InTabOrder(std::move(tabOrder)));

    FinishFit(form, fit, labels);
    LoadedLayouts()[&form] = layout;
    QObject::connect(&form, &QObject::destroyed, [&form] { LoadedLayouts().erase(&form); });
    return controls;
}

void RefitLoadedLayouts() {
    for (auto& [form, layout] : LoadedLayouts()) {
        RefitLayout(*form, layout);
    }
}

} // namespace datora
