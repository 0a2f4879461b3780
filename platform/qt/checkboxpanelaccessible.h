#pragma once

#include <QAccessibleWidget>

class QtCheckBoxPanel;

// What a screen reader learns of a panel of check boxes: a plain widget whose
// children are its check boxes, in the order they were made.
class CheckBoxPanelAccessible : public QAccessibleWidget
{
public:
    explicit CheckBoxPanelAccessible(QtCheckBoxPanel *panel);

    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    // The accessibility factory for panels of check boxes and their check
    // boxes (QAccessible::installFactory).
    static QAccessibleInterface *factory(const QString &className, QObject *object);

private:
    QtCheckBoxPanel *panel() const;
};
