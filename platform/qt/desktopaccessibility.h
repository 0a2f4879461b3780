#pragma once

// Accessibility that follows the desktop, whenever it changes its mind.
//
// Qt 6.4's AT-SPI bridge reads the session's accessibility status
// (org.a11y.Status: IsEnabled, ScreenReaderEnabled) only when it starts and
// when the accessibility bus appears; a screen reader turned on later (Orca
// sets IsEnabled as it starts; the desktop's switch sets ScreenReaderEnabled)
// is never heard of, and the program stays off the bus. followDesktopStatus
// watches the status for changes and has the bridge read it again each time,
// so that the program joins the bus whenever a screen reader is turned on,
// and leaves it when the desktop turns accessibility off. Nothing happens
// where the platform has no AT-SPI bridge (offscreen, another system).
//
// Reaches into Qt 6.4's bridge (its private headers), as the README says of
// the build against another Qt.
namespace DesktopAccessibility {

// Starts watching; once, after the QGuiApplication exists.
void followDesktopStatus();

// Has the bridge read the desktop's status again now (what a change of the
// status does); nothing where there is no bridge to ask.
void readStatusAgain();

} // namespace DesktopAccessibility
