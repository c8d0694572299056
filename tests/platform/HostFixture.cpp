/*
 * Sets up and tears down each test that runs the engine beside the Java host. The Java VM comes
 * first, then the engine, then the host's options, which point at the test's data folder.
 */
#include "tests/platform/HostFixture.h"

#include "tests/platform/JavaVm.h"

namespace larktest {

void HostTest::SetUp() {
    javaEnv();
    EngineTest::SetUp();
    configure({"--host-delay-ms", "5"});
    data().resetRunFields();
    data().language = "TW";
}

void HostTest::TearDown() {
    // Workers must finish before the engine is torn down under them.
    awaitHostWorkers();
    expectNoPendingException();
    EngineTest::TearDown();
}

void HostTest::configure(std::vector<std::string> options) const {
    // Never the user's own folder: the host keeps what it pays there.
    options.insert(options.begin(), {"--data-dir", dataDir().string()});
    configureHost(options);
}

std::vector<std::string> HostTest::closeAllBoxes() {
    std::vector<std::string> texts;
    while (boxes().isShowing()) {
        texts.push_back(boxes().current()->getMessage());
        boxes().dismiss();
    }
    return texts;
}

}  // namespace larktest
