#pragma once

#include "classlib/controls.h"

#include <QObject>
#include <QRect>
#include <QString>

class QtCheckBoxPanel;

// A check box as the class library has it: a name (its objectName), a checked
// state, an enabled state and a place. It is no widget of its own: its panel
// draws it, with the style's own check box, and tells screen readers of it.
// Hundreds of them cost little to make, to change and to tear down.
//
// A change of state repaints only the check box's own place, and only while
// that place is in view; where a screen reader listens, it hears the change
// from the panel (the check box being the panel's child). The check box has no
// caption and takes no input: a click or a key never reaches it.
class QtCheckBox : public QObject, public TCheckBox
{
    Q_OBJECT

public:
    // A clear, enabled check box on `panel`, at `place` in the panel's
    // coordinates. The panel owns it.
    QtCheckBox(QtCheckBoxPanel *panel, const QRect &place, String name = {});

    bool Enabled() const override { return isEnabled(); }
    void SetEnabled(bool enabled) override { setEnabled(enabled); }
    void SetFocus() override {} // takes no input
    void SetAccessibleName(StringView name) override;

    bool isChecked() const { return Checked(); }
    void setChecked(bool checked) { SetChecked(checked); }

    // Enabled where it and its panel are, as a widget is with its parent.
    bool isEnabled() const;
    void setEnabled(bool enabled);

    // The place on its panel, in the panel's coordinates.
    QRect geometry() const { return m_place; }
    QtCheckBoxPanel *panel() const { return m_panel; }
    // Its position among its panel's check boxes, from 0.
    int index() const { return m_index; }

    // The name a screen reader says.
    QString accessibleName() const { return m_accessibleName; }
    void setAccessibleName(const QString &name);

    // Whether a screen reader may hold this check box's state: one has read
    // it through its accessible interface, or a state change of it has gone
    // out. Until then no client can have a stale copy, and the hold of a run
    // sends nothing for it (see AccessibleEventHold). Never cleared: a client
    // keeps what it has.
    bool knownToClients() const { return m_knownToClients; }
    void setKnownToClients() { m_knownToClients = true; }

signals:
    void toggled(bool checked);

protected:
    void CheckedChanged(bool checked) override;

private:
    QtCheckBoxPanel *m_panel;
    QRect m_place;
    QString m_accessibleName;
    int m_index;
    bool m_enabled = true;
    bool m_knownToClients = false;
};
