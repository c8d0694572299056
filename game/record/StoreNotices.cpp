#include "game/record/StoreNotices.h"

#include "engine/services/KeyValueStore.h"
#include "engine/ui/MessageBox.h"
#include "game/content/Texts.h"
#include "game/record/GameData.h"
#include "game/record/Language.h"

void tellThePlayerAboutTheStore() {
    lark::KeyValueStore::getInstance().setNoticeHandler([](const lark::StoreNotice& notice) {
        loadLanguageOnce();
        const std::string& language = GameData::getInstance()->language;
        const auto message = notice.kind == lark::StoreNotice::Kind::MovedAside
                                 ? storeMovedAsideMessage(notice.detail, language)
                                 : cannotSaveMessage(language);
        if (message)
            lark::showMessageBox(message->text, message->title);
    });
}
