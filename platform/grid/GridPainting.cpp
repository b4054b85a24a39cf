#include "platform/grid/CustomGrid.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <vector>

namespace datora {

namespace {

// The colours of a cell's right and bottom line pieces, and which of them takes the corner.
struct CellLines {
    QColor vert;
    QColor horz;
    bool cornerWithVert; // the corner has the vertical piece's colour
    bool cornerWithHorz; // the corner has the horizontal piece's colour
};

// Fills the line pieces of every cell in view. Pieces of one colour that meet are filled as one
// rectangle: a column's right pieces down the rows, a row's bottom pieces along the columns,
// each with the corner where it has the corner's colour, so the calendar's lines take a few
// rectangles instead of three for each cell. A pixel filled twice gets the same colour twice,
// so the order of the rectangles changes no pixel.
template <class Slots, class LinesOf>
void FillLineRuns(QPainter& painter, const Slots& cols, const Slots& rows, int w, int h, int l,
                  const LinesOf& linesOf) {
    struct Run {
        int start = 0;
        int end = -1; // no run open
        QColor color;
    };
    // Extends the open run by the piece [start, end) of the colour, or fills the run and opens
    // a new one; fill(run) paints a finished run.
    const auto add = [](Run& run, int start, int end, const QColor& color, const auto& fill) {
        if (run.end == start && run.color == color) {
            run.end = end;
            return;
        }
        if (run.end >= 0) {
            fill(run);
        }
        run = Run{start, end, color};
    };
    for (const auto& c : cols) {
        const int x = c.start + w;
        const auto fill = [&painter, x, l](const Run& run) {
            painter.fillRect(QRect(x, run.start, l, run.end - run.start), run.color);
        };
        Run run;
        for (const auto& r : rows) {
            const CellLines lines = linesOf(c.index, r.index);
            add(run, r.start, r.start + h + (lines.cornerWithVert ? l : 0), lines.vert, fill);
        }
        if (run.end >= 0) {
            fill(run);
        }
    }
    for (const auto& r : rows) {
        const int y = r.start + h;
        const auto fill = [&painter, y, l](const Run& run) {
            painter.fillRect(QRect(run.start, y, run.end - run.start, l), run.color);
        };
        Run run;
        for (const auto& c : cols) {
            const CellLines lines = linesOf(c.index, r.index);
            add(run, c.start, c.start + w + (lines.cornerWithHorz ? l : 0), lines.horz, fill);
        }
        if (run.end >= 0) {
            fill(run);
        }
    }
}

} // namespace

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
    const auto gridEnd = [](const Axis& a, const std::vector<Slot>& inView) {
        return inView.empty() ? 0
                              : static_cast<int>(std::min<std::int64_t>(
                                    inView.back().start + a.pitch, a.client));
    };
    const int right = gridEnd(ca, cells.cols);
    const int bottom = gridEnd(ra, cells.rows);

    // When the whole grid is repainted (a new month, a first paint), the cells of each kind are
    // filled at once, lines and all, before the lines are drawn over them; then a cell is filled
    // on its own only in another brush (the highlight). Otherwise each cell is filled alone.
    const QRegion& area = PaintRegion();
    const bool filledAtOnce = cells.width > 0 && cells.height > 0 && area.rectCount() == 1 &&
                              area.boundingRect().contains(QRect(0, 0, right, bottom));
    if (filledAtOnce) {
        FillCellsAtOnce(*painter, cells, right, bottom);
    }
    PaintLines(*painter, cells, background);
    PaintCells(canvas, cells, filledAtOnce);
    canvas.ResetClip();

    // Whatever lies right of and below the last lines.
    const int cw = static_cast<int>(ca.client);
    const int ch = static_cast<int>(ra.client);
    painter->fillRect(QRect(right, 0, cw - right, ch), background);
    painter->fillRect(QRect(0, bottom, right, ch - bottom), background);
}

// The header band and the day area, each in its cells' own brush.
void TCustomGrid::FillCellsAtOnce(QPainter& painter, const CellsInView& cells, int right,
                                  int bottom) {
    const auto firstPlain = [](const std::vector<Slot>& inView, int fixed) {
        const auto it = std::find_if(inView.begin(), inView.end(),
                                     [fixed](const Slot& s) { return s.index >= fixed; });
        return it == inView.end() ? -1 : it->start;
    };
    const int plainX = firstPlain(cells.cols, fixedCols_);
    const int plainY = firstPlain(cells.rows, fixedRows_);
    if (plainX != 0 || plainY != 0) {
        painter.fillRect(QRect(0, 0, right, bottom), ColorToQColor(fixedColor_, *this));
    }
    if (plainX >= 0 && plainY >= 0) {
        painter.fillRect(QRect(plainX, plainY, right - plainX, bottom - plainY),
                         ColorToQColor(Color(), *this));
    }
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
    FillLineRuns(painter, cells.cols, cells.rows, w, h, l, [&](int col, int row) {
        const bool fixed = col < fixedCols_ || row < fixedRows_;
        const QColor& line = fixed ? fixedLine : bodyLine;
        const bool vert = (options_ & (fixed ? goFixedVertLine : goVertLine)) != 0;
        const bool horz = (options_ & (fixed ? goFixedHorzLine : goHorzLine)) != 0;
        // The corner is in the line colour when either line is drawn: the colour of the
        // vertical piece unless only the horizontal line is drawn, and of the horizontal one
        // unless only the vertical line is.
        return CellLines{vert ? line : background, horz ? line : background, vert || !horz,
                         horz || !vert};
    });
}

// Every cell in the repainted area: its background, what PaintCell draws, the raised edges of
// a fixed cell and the focus frame.
void TCustomGrid::PaintCells(TCanvas& canvas, const CellsInView& cells, bool filledAtOnce) {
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
            // Everything drawn for the cell stays inside it: one clip for the cell serves its
            // fill, its text (which the canvas clips to the cell), its frame and focus dots.
            // A cell filled at once and without text needs none.
            if (!filledAtOnce || &colors == &selectedColors) {
                canvas.SetClipRect(rect);
                canvas.FillRect(rect);
            }
            PaintCell(c.index, r.index, rect, state);

            if ((state.Fixed && Ctl3D()) || state.Focused) {
                canvas.SetClipRect(rect);
            }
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
    dots.reserve(inView.width() + inView.height() + 2); // every other pixel of the frame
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
