#pragma once

/// Tells the player, in their language and in a message box, what the store has to say:
/// where a damaged saved game was moved, and that progress cannot be saved.

/// Makes the record the store's listener; what the store said before is told at once.
void tellThePlayerAboutTheStore();
