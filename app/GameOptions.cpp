/*
 * Describes --stage for the option parser and judges its value with the game's own stage
 * functions, so the rules for a valid stage are kept in one place.
 */
#include "app/GameOptions.h"

#include "game/flow/StartOptions.h"

std::vector<lark::AppOption> gameOptions() {
    lark::AppOption stage;
    stage.name = "--stage";
    stage.value = "Z:S";
    stage.help = "open zone Z (1 easy, 2 normal, 3 hard) at stage S straight away";
    stage.expected = "ZONE:STAGE, a zone from 1 to 3 and a stage from 1";
    stage.accepts = [](const std::string& text) { return parseStageOption(text).has_value(); };
    return {stage};
}

std::string gameContentProblem(const std::vector<std::string>& appArguments) {
    return stageOptionProblem(appArguments);
}

bool gameOpensOnText(const std::vector<std::string>& appArguments) {
    // Stopping one short keeps i + 1 in range: an empty list, or a --stage with nothing after it,
    // gives false.
    for (std::size_t i = 0; i + 1 < appArguments.size(); ++i) {
        if (appArguments[i] == "--stage" && parseStageOption(appArguments[i + 1]))
            return true;
    }
    return false;
}
