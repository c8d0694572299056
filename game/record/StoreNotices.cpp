/*
 * Turns the store's notices into message boxes for the player. The handler picks a text by the
 * kind of notice, and recordReadOrSaySo repeats the in-use box whenever the record is needed but
 * locked.
 */
#include "game/record/StoreNotices.h"

#include "engine/services/KeyValueStore.h"
#include "engine/ui/MessageBox.h"
#include "game/content/Texts.h"
#include "game/record/GameData.h"
#include "game/record/Language.h"

namespace {

void show(const BoxText& message) {
    lark::showMessageBox(message.text, message.title);
}

/// The box in use: the language lives in the record, so it is not known yet.
void tellRecordInUse() {
    const GameData* data = GameData::getInstance();
    show(storeInUseMessage(data->isRecordRead() ? data->language : ""));
}

}  // namespace

void tellThePlayerAboutTheStore() {
    lark::KeyValueStore::getInstance().setNoticeHandler([](const lark::StoreNotice& notice) {
        // Handled before loadLanguageOnce, which would read the locked store and keep its result
        // for the whole run.
        if (notice.kind == lark::StoreNotice::Kind::InUse) {
            tellRecordInUse();
            return;
        }
        // A notice may come before any screen has loaded the language, while the record still says
        // "NONE".
        loadLanguageOnce();
        const std::string& language = GameData::getInstance()->language;
        const auto message = notice.kind == lark::StoreNotice::Kind::MovedAside
                                 ? storeMovedAsideMessage(notice.detail, language)
                                 : cannotSaveMessage(language);
        if (message)
            show(*message);
    });
}

bool recordReadOrSaySo() {
    if (GameData::getInstance()->isRecordRead())
        return true;
    tellRecordInUse();
    return false;
}
