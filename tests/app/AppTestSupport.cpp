#include "tests/app/AppTestSupport.h"

#include "app/FormLayouts.h"
#include "app/RegisterCalendarClass.h"
#include "runtime/LocaleTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <chrono>

namespace datora::test {

ProgramFixture::ProgramFixture(bool show) {
    RegisterCalendarClass();
    app_ = std::make_unique<TApplication>();
    Application = app_.get();
    app_->Initialize();
    app_->SetTitle("Orlen's Datora");
    app_->CreateForm(MainScreen);
    app_->CreateForm(Aboutfm);
    if (show) {
        app_->ShowMainForm();
        ActivateAndWait(*MainScreen);
    }
}

ProgramFixture::~ProgramFixture() {
    app_.reset();
    Application = nullptr;
}

void DismissNextBox(SeenBox& seen) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        seen.Seen = true;
        seen.Caption = box->windowTitle();
        seen.Text = box->text();
        seen.Icon = box->icon();
        seen.Buttons = static_cast<int>(box->buttons().size());
        seen.OkButton = box->button(QMessageBox::Ok) != nullptr;
        seen.Modal = box->windowModality() == Qt::ApplicationModal;
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
        } else {
            box->reject();
        }
    });
    timer->start();
}

bool ActivateAndWait(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

DateValue DateOf(int year, int month, int day) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
                        std::chrono::day(static_cast<unsigned>(day))};
    const sys_days epoch{std::chrono::year(1899) / December / 30};
    return static_cast<DateValue>((date - epoch).count());
}

QPoint DayCellCentre(int year, int month, int day) {
    using namespace std::chrono;
    const weekday first{
        sys_days{std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) / 1}};
    const int index = static_cast<int>(first.c_encoding()) + day - 1;
    const int column = index % 7;
    const int row = index / 7 + 1;
    return QPoint(2 + column * 31 + 15, 2 + row * 15 + 7);
}

LongDatePin::LongDatePin() : saved_(GlobalLocaleTexts().LongDateFormat) {
    GlobalLocaleTexts().LongDateFormat = "mmmm d, yyyy";
}

LongDatePin::~LongDatePin() {
    GlobalLocaleTexts().LongDateFormat = saved_;
}

} // namespace datora::test
