#pragma once

namespace kirne::test
{
// Xlib's own error handler ends the process on any error. Hosts set their own
// (GTK's and Qt's do, the framework's for an application does) and carry on:
// a request about a window another program has just destroyed fails with
// BadWindow and the framework reads the failed result. A test standing in for
// a host sets this one before it opens a window.
void carryOnAfterXErrors();
} // namespace kirne::test
