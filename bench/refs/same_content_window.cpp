// The floor of what Datora's main window shows: the same pixels in plain Qt. One QWidget of the
// main window's client size (427 x 273) paints the banner, the hint and the month grid itself,
// in the same families, sizes, weights, styles and colours, under six QPushButtons of the same
// captions and places. "h" steps a month as Datora's "Next Mont&h" does: the caption becomes
// the new date's long text and only the grid is repainted. Nothing here is shared with Datora's
// code; the grid is drawn the plainest way Qt offers, to be the floor for the program's own.

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QWidget>

namespace {

QFont FontOf(const char* family, int pixelSize, bool bold = false, bool italic = false) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The calendar's place in the window, its 2-pixel sunken frame, and its cells of 30 x 14
// pixels with 1-pixel lines after each.
constexpr QRect kCalendar(112, 56, 225, 113);
constexpr int kFrame = 2;
constexpr int kCellW = 30;
constexpr int kCellH = 14;
constexpr int kPitchX = kCellW + 1;
constexpr int kPitchY = kCellH + 1;

class SameContentWindow : public QWidget {
public:
    SameContentWindow()
        : titleFont_(FontOf("DejaVu Sans", 33)),
          hintFont_(FontOf("Liberation Serif", 16, true, true)), date_(QDate::currentDate()) {
        setFont(FontOf("DejaVu Sans", 11));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_H) {
            QWidget::keyPressEvent(event);
            return;
        }
        date_ = date_.addMonths(1);
        setWindowTitle(QLocale().toString(date_, QStringLiteral("MMMM d, yyyy")));
        update(kCalendar.adjusted(kFrame, kFrame, -kFrame, -kFrame));
    }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QPalette& p = palette();
        painter.fillRect(event->rect(), p.color(QPalette::Button));

        // Only what the repainted area meets is painted: a month step repaints the grid alone.
        const QRect title(0, 0, 427, 42);
        if (event->rect().intersects(title)) {
            painter.fillRect(title, QColor(0xBC, 0xE2, 0xAD));
            painter.setPen(Qt::blue);
            painter.setFont(titleFont_);
            painter.drawText(title, Qt::AlignHCenter | Qt::AlignTop,
                             QStringLiteral("Welcome to the Datora"));
        }
        const QRect hint(8, 58, 85, 114);
        if (event->rect().intersects(hint)) {
            painter.setPen(Qt::red);
            painter.setFont(hintFont_);
            // The hint's italic overhang stops at its box, as a label's does.
            painter.setClipRect(hint);
            painter.drawText(hint, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                             QStringLiteral("Click on  buttons to see dates for previous or next "
                                            "year or month."));
            painter.setClipping(false);
        }
        if (event->rect().intersects(kCalendar)) {
            painter.setFont(font());
            PaintCalendar(painter, p);
        }
    }

private:
    void PaintCalendar(QPainter& painter, const QPalette& p) {
        const QRect outer = kCalendar;
        const auto ring = [&painter](const QRect& r, const QColor& topLeft,
                                     const QColor& bottomRight) {
            painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
            painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
            painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
            painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
        };
        ring(outer, p.color(QPalette::Dark), p.color(QPalette::Light));
        ring(outer.adjusted(1, 1, -1, -1), p.color(QPalette::Shadow), p.color(QPalette::Midlight));

        painter.translate(outer.topLeft() + QPoint(kFrame, kFrame));
        const int clientW = outer.width() - 2 * kFrame;
        const int clientH = outer.height() - 2 * kFrame;
        const QColor base = p.color(QPalette::Base);
        painter.fillRect(0, 0, clientW, clientH, base);
        // The lines are what is left between the cells of a black header band and a silver body.
        painter.fillRect(0, 0, 7 * kPitchX, kPitchY, Qt::black);
        painter.fillRect(0, kPitchY, 7 * kPitchX, 6 * kPitchY, QColor(192, 192, 192));

        // Sundays first: day 1 sits in its weekday's column of the first week row.
        const int offset = -(QDate(date_.year(), date_.month(), 1).dayOfWeek() % 7);
        const QFontMetrics metrics(font());
        const QColor dark = p.color(QPalette::Dark);
        const QColor light = p.color(QPalette::Light);
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 7; ++col) {
                const QRect cell(col * kPitchX, row * kPitchY, kCellW, kCellH);
                QString text;
                bool selected = false;
                QColor brush = base;
                if (row == 0) {
                    text = QLocale::c().dayName(col == 0 ? 7 : col, QLocale::ShortFormat);
                    brush = p.color(QPalette::Button);
                } else {
                    const int day = offset + col + 7 * (row - 1) + 1;
                    if (day >= 1 && day <= date_.daysInMonth()) {
                        text = QString::number(day);
                        selected = day == date_.day();
                    }
                }
                if (selected) {
                    brush = p.color(QPalette::Highlight);
                }
                painter.fillRect(cell, brush);
                if (!text.isEmpty()) {
                    painter.setPen(selected ? p.color(QPalette::HighlightedText)
                                            : p.color(QPalette::Text));
                    const int x = cell.left() + (kCellW - metrics.horizontalAdvance(text)) / 2;
                    const int y = cell.top() + (kCellH - metrics.height()) / 2;
                    painter.drawText(x, y + metrics.ascent(), text);
                }
                if (row == 0) {
                    painter.fillRect(cell.left(), cell.bottom(), kCellW, 1, dark);
                    painter.fillRect(cell.right(), cell.top(), 1, kCellH, dark);
                    painter.fillRect(cell.left(), cell.top(), kCellW, 1, light);
                    painter.fillRect(cell.left(), cell.top(), 1, kCellH, light);
                }
                if (selected) {
                    PaintFocusDots(painter, cell, p.color(QPalette::HighlightedText));
                }
            }
        }
        painter.resetTransform();
    }

    // Every other pixel along the cell's edges, counted from the calendar's client origin.
    static void PaintFocusDots(QPainter& painter, const QRect& cell, const QColor& color) {
        QPolygon dots;
        const auto dot = [&dots](int x, int y) {
            if (((x + y) & 1) == 0) {
                dots << QPoint(x, y);
            }
        };
        for (int x = cell.left(); x <= cell.right(); ++x) {
            dot(x, cell.top());
            dot(x, cell.bottom());
        }
        for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
            dot(cell.left(), y);
            dot(cell.right(), y);
        }
        painter.setPen(QPen(color, 0));
        painter.drawPoints(dots);
    }

    QFont titleFont_;
    QFont hintFont_;
    QDate date_;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    SameContentWindow window;
    window.setWindowTitle(QStringLiteral("Orlen's Datora"));
    window.setGeometry(130, 76, 427, 273);
    struct Button {
        const char* caption;
        int x, y, w, h;
    };
    const Button buttons[] = {
        {"&Last Year", 8, 208, 70, 40},   {"Last &Month", 96, 208, 70, 40},
        {"&Next Year", 184, 208, 70, 40}, {"Next Mont&h", 272, 208, 70, 40},
        {"&About", 352, 208, 65, 41},     {"E&xit", 352, 168, 65, 33},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), &window);
        button->setGeometry(b.x, b.y, b.w, b.h);
        button->setFocusPolicy(Qt::NoFocus);
    }
    window.show();
    window.setFocus();
    return QApplication::exec();
}
