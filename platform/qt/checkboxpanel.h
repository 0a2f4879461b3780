#pragma once

#include <QAccessible>
#include <QRect>
#include <QWidget>

#include <vector>

class QtCheckBox;

// A transparent panel that draws the check boxes made on it (QtCheckBox) with
// the style's own check box, to the pixels a check box widget would show at
// the same place, and presents them to screen readers as its children, in
// the order they were made.
class QtCheckBoxPanel : public QWidget
{
    Q_OBJECT

public:
    explicit QtCheckBoxPanel(QWidget *parent = nullptr);

    // The check boxes on the panel, in the order they were made.
    qsizetype count() const { return static_cast<qsizetype>(m_boxes.size()); }
    QtCheckBox *at(qsizetype index) const { return m_boxes[static_cast<size_t>(index)]; }
    // The check box whose place holds `point` (in the panel's coordinates), or
    // nullptr.
    QtCheckBox *checkBoxAt(const QPoint &point) const;

    // Tells the panel which part of it lies in the window's view, in its own
    // coordinates: a check box that changes outside that part repaints
    // nothing. The whole panel until told otherwise.
    void setShownArea(const QRect &area) { m_shown = area; }
    bool isShown(const QRect &place) const { return m_shown.intersects(place); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class QtCheckBox;
    // Called by the check boxes: a new one (giving its index), a change of the
    // `states` of one, a new accessible name of one.
    int add(QtCheckBox *box);
    void changed(const QtCheckBox &box, QAccessible::State states);
    void nameChanged(const QtCheckBox &box);

    std::vector<QtCheckBox *> m_boxes;
    QRect m_shown{QPoint(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX),
                  QPoint(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)};
};
