#pragma once

/// Asset files a web page fetches behind the game: a file missing now may be on its way, and
/// the page says when files have landed, so what waited for them (music) can start.

namespace lark {

/// From now on missing files may still arrive. Gives the page
/// `Module.larkspanFilesArrived(all)`: files have landed (all of them, when `all`); the news
/// reaches the engine at the start of the next frame.
void expectLateFiles();

}  // namespace lark
