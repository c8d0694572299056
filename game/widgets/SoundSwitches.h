#pragma once

/// The music and sound switches the game screen and the settings dialog share: a press
/// turns one over, stores it and sets its volume to match.

/// Sets the music and effects volumes to the stored switches (on: full, off: silent); both
/// silent while the record is not read.
void applyStoredSoundSwitches();

/// Turns the music off when it was on and on when it was off; true when it is now on.
bool flipMusicSwitch();

/// Turns the sound effects off when they were on and on when they were off; true when they
/// are now on.
bool flipSoundSwitch();
