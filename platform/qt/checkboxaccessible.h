#pragma once

#include <QAccessibleObject>

class QtCheckBox;

// What a screen reader learns of one check box drawn by its panel: a check
// box, with its name, its checked and enabled state and its place on the
// screen, the child of its panel. Reading its state through the interface
// makes the check box known to clients (QtCheckBox::knownToClients), and
// changes nothing else; stateOf() reads the same state without that.
class CheckBoxAccessible : public QAccessibleObject
{
public:
    explicit CheckBoxAccessible(QtCheckBox *box);

    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override;

    // The state state() gives, read without counting as a client's read.
    static QAccessible::State stateOf(const QtCheckBox &box);

private:
    QtCheckBox *box() const;
};
