#pragma once
// Qt's own X connection, kept quiet about windows that no longer exist.

namespace tk::qt {

// A host that destroyed its preview window, and with it ours, makes Qt's connection report
// BadWindow and BadDrawable: those are expected and harmless. Other messages pass to the
// handler that was installed before. Safe to call again, also after another handler has been
// installed.
void SilenceGoneWindowErrors();

}  // namespace tk::qt
