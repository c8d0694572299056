#pragma once

/// What the page's tests ask the running game, as the desktop script's "press" does: where
/// a picture or the box's button shows, so a test can press it with real pointer events.

/// Gives the page `Module.larkspanProbe`: pictureCentre(image), the design-space centre
/// {x, y} of the picture drawn on top under that name, and boxButtonCentre(), the centre of
/// the message box's OK button; null when nothing shows it; sceneDump(), the running scene's
/// tree as the desktop script's "dump" writes it, parsed.
void exposeWebProbe();
