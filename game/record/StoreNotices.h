#pragma once

/// Tells the player, in their language and in a message box, what the store has to say:
/// where a damaged saved game was moved, that progress cannot be saved, and that another
/// program holds the saved game.

/// Makes the record the store's listener; what the store said before is told at once.
void tellThePlayerAboutTheStore();
/// True when the record is read; otherwise tells the player again that another program holds
/// it, and is false. Whatever needs the record asks first.
bool recordReadOrSaySo();
