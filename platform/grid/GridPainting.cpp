#include "platform/grid/CustomGrid.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <vector>

namespace datora {

// The cells of one axis that are in view, in painting order, with their client positions.
std::vector<TCustomGrid::Slot> TCustomGrid::SlotsInView(const Axis& a) {
    std::vector<Slot> inView;
    if (a.pitch == 0) {
        return inView; // zero-sized cells and lines: nothing to see
    }
    std::int64_t start = 0;
    for (std::int64_t i = 0; i < a.fixed && start < a.client; ++i, start += a.pitch) {
        inView.push_back({static_cast<int>(i), static_cast<int>(start)});
    }
    for (std::int64_t i = a.first; i < a.count && start < a.client; ++i, start += a.pitch) {
        inView.push_back({static_cast<int>(i), static_cast<int>(start)});
    }
    return inView;
}

void TCustomGrid::Paint(TCanvas& canvas) {
    QPainter* painter = canvas.Painter();
    if (painter == nullptr) {
        return;
    }
    const Axis ca = ColAxis();
    const Axis ra = RowAxis();
    const CellsInView cells{SlotsInView(ca), SlotsInView(ra), static_cast<int>(ca.cell),
                            static_cast<int>(ra.cell)};
    const QColor background = ColorToQColor(Color(), *this);
    PaintLines(*painter, cells, background);
    PaintCells(canvas, cells);

    // Whatever lies right of and below the last lines.
    const auto gridEnd = [](const Axis& a, const std::vector<Slot>& inView) {
        return inView.empty() ? 0
                              : static_cast<int>(std::min<std::int64_t>(
                                    inView.back().start + a.pitch, a.client));
    };
    const int right = gridEnd(ca, cells.cols);
    const int bottom = gridEnd(ra, cells.rows);
    const int cw = static_cast<int>(ca.client);
    const int ch = static_cast<int>(ra.client);
    painter->fillRect(QRect(right, 0, cw - right, ch), background);
    painter->fillRect(QRect(0, bottom, right, ch - bottom), background);
}

// Each cell owns the line to its right, the line below it and their corner. Lines the options
// switch off leave the gap in the background colour.
void TCustomGrid::PaintLines(QPainter& painter, const CellsInView& cells,
                             const QColor& background) {
    const int l = LineWidth();
    if (l <= 0) {
        return;
    }
    const int w = cells.width;
    const int h = cells.height;
    // The header band's lines border header cells and day cells alike.
    const QColor fixedLine = ColorOn(clBlack, {fixedColor_, Color()}, *this, kLineContrast);
    const TColor body = ColorToRGB(Color(), *this) == clSilver ? clGray : clSilver;
    const QColor bodyLine = ColorOn(body, {Color()}, *this, kLineContrast);
    for (const Slot& r : cells.rows) {
        for (const Slot& c : cells.cols) {
            const bool fixed = c.index < fixedCols_ || r.index < fixedRows_;
            const QColor& line = fixed ? fixedLine : bodyLine;
            const bool vert = (options_ & (fixed ? goFixedVertLine : goVertLine)) != 0;
            const bool horz = (options_ & (fixed ? goFixedHorzLine : goHorzLine)) != 0;
            painter.fillRect(QRect(c.start + w, r.start, l, h), vert ? line : background);
            painter.fillRect(QRect(c.start, r.start + h, w, l), horz ? line : background);
            painter.fillRect(QRect(c.start + w, r.start + h, l, l),
                             vert || horz ? line : background);
        }
    }
}

// Every cell in the repainted area: its background, what PaintCell draws, the raised edges of
// a fixed cell and the focus frame.
void TCustomGrid::PaintCells(TCanvas& canvas, const CellsInView& cells) {
    QPainter& painter = *canvas.Painter();
    const int w = cells.width;
    const int h = cells.height;
    const QRegion& area = PaintRegion();
    const bool active = IsActiveControl();
    const bool drawFocusSelected = (options_ & goDrawFocusSelected) != 0;
    // The colours are the same for every cell of a kind: resolved once a paint.
    struct CellColors {
        QColor brush;
        QColor text;
    };
    const auto colorsOn = [this](TColor brush) {
        return CellColors{ColorToQColor(brush, *this),
                          ColorOn(FontColor(), {brush}, *this, kTextContrast)};
    };
    const CellColors plainColors = colorsOn(Color());
    const CellColors fixedColors = colorsOn(fixedColor_);
    const CellColors selectedColors{ColorToQColor(clHighlight, *this),
                                    ColorToQColor(clHighlightText, *this)};
    const QColor dark = ColorToQColor(clBtnShadow, *this);
    const QColor light = ColorToQColor(clBtnHighlight, *this);
    for (const Slot& r : cells.rows) {
        for (const Slot& c : cells.cols) {
            const QRect rect(c.start, r.start, w, h);
            if (!area.intersects(rect)) {
                continue;
            }
            TGridDrawState state;
            state.Fixed = c.index < fixedCols_ || r.index < fixedRows_;
            state.Selected = c.index == col_ && r.index == row_;
            state.Focused = state.Selected && active;

            canvas.SetFont(font());
            canvas.SetBrushStyle(TBrushStyle::Solid);
            const CellColors& colors = state.Selected && (!state.Focused || drawFocusSelected)
                                           ? selectedColors
                                       : state.Fixed ? fixedColors
                                                     : plainColors;
            canvas.SetBrushColor(colors.brush);
            canvas.SetFontColor(colors.text);
            canvas.FillRect(rect);
            painter.save();
            PaintCell(c.index, r.index, rect, state);
            painter.restore();

            if (state.Fixed && Ctl3D()) {
                painter.fillRect(QRect(rect.left(), rect.bottom(), w, 1), dark);
                painter.fillRect(QRect(rect.right(), rect.top(), 1, h), dark);
                painter.fillRect(QRect(rect.left(), rect.top(), w, 1), light);
                painter.fillRect(QRect(rect.left(), rect.top(), 1, h), light);
            }
            if (state.Focused) {
                PaintFocusRect(painter, rect, canvas.FontColor());
            }
        }
    }
}

// A dotted frame along the cell's edges: every other device pixel, so it shows on any
// background. The dots are device pixels at any pixel ratio: one logical pixel at 1.5 would be
// one and a half wide and close the gaps between them.
void TCustomGrid::PaintFocusRect(QPainter& painter, const QRect& rect, const QColor& color) {
    // Only the part inside the client area can show.
    const QRect seen = rect.intersected(QRect(0, 0, ClientWidth(), ClientHeight()));
    if (seen.isEmpty()) {
        return;
    }
    // deviceTransform() is the world transform followed by the pixel ratio's scale.
    const QTransform device = painter.deviceTransform();
    const QTransform scale = painter.worldTransform().inverted() * device;
    const auto toDevice = [&device](const QRect& r) {
        const QRectF d = device.mapRect(QRectF(r));
        return QRect(QPoint(qRound(d.left()), qRound(d.top())),
                     QPoint(qRound(d.right()) - 1, qRound(d.bottom()) - 1));
    };
    const QRect frame = toDevice(rect);
    const QRect inView = toDevice(seen);
    if (frame.isEmpty()) {
        return;
    }
    QPolygon dots;
    const auto dot = [&dots](int x, int y) {
        if (((x + y) & 1) == 0) {
            dots << QPoint(x, y);
        }
    };
    for (int x = inView.left(); x <= inView.right(); ++x) {
        dot(x, frame.top());
        dot(x, frame.bottom());
    }
    for (int y = std::max(inView.top(), frame.top() + 1);
         y <= std::min(inView.bottom(), frame.bottom() - 1); ++y) {
        dot(frame.left(), y);
        dot(frame.right(), y);
    }
    painter.save();
    painter.setWorldTransform(scale.inverted());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, 0));
    painter.drawPoints(dots);
    painter.restore();
}

} // namespace datora
