/*
 * Looks up painters by asset name, encodes the canvases they return to PNG and writes the files
 * below an output folder. The batch run goes through the image list first and the icon list
 * second, and icons arrive as finished bytes. Outcomes gather in the caller's report, so a failed
 * asset is recorded and the run goes on to the next.
 */
#include "tools/assetgen/AssetGen.h"

#include <deque>
#include <future>

#include "game/content/AssetList.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/PngWriter.h"
#include "tools/common/FileIo.h"

namespace lark::art {

using tools::writeFile;

std::string renderPicture(const std::string& name) {
    const auto& book = pictureBook();
    const auto it = book.find(name);
    if (it == book.end()) {
        return {};
    }
    return encodePng(it->second());
}

void generatePictures(const std::string& outDir, GenReport& report) {
    // Painting shares the text renderer and stays on this thread; encoding and writing a
    // finished canvas is independent work, so it runs beside the next painting.
    struct Pending {
        std::string name;
        std::future<std::string> error;
    };
    std::deque<Pending> pending;
    auto finishOne = [&] {
        // Takes the oldest task, and get() blocks until it is done, so task results reach the
        // report in list order whichever finishes first.
        Pending done = std::move(pending.front());
        pending.pop_front();
        const std::string error = done.error.get();
        if (error.empty()) {
            report.written.push_back(done.name);
        } else {
            report.errors.push_back(error);
        }
    };
    const auto& book = pictureBook();
    for (const auto& name : allImageNames()) {
        const auto it = book.find(name);
        if (it == book.end()) {
            report.errors.push_back("no painter for " + name);
            continue;
        }
        std::string path = outDir;
        path.append("/").append(name);
        // The painter runs in the capture, on this thread, before the task starts. The task owns
        // its name, path and canvas, so nothing in it refers to loop variables.
        pending.push_back(
            {name,
             std::async(std::launch::async, [name, path, canvas = it->second()]() -> std::string {
                 const std::string png = encodePng(canvas);
                 if (png.empty()) {
                     return "cannot encode " + name;
                 }
                 return writeFile(path, png) ? std::string() : "cannot write " + name;
             })});
        // Tested after the push, so at most three tasks are queued, which bounds the canvases held
        // in memory.
        if (pending.size() > 2) {
            finishOne();
        }
    }
    while (!pending.empty()) {
        finishOne();
    }
    for (const auto& name : allIconNames()) {
        const std::string bytes = renderIcon(name);
        std::string path = outDir;
        path.append("/").append(name);
        if (bytes.empty() || !writeFile(path, bytes)) {
            report.errors.push_back("cannot write " + name);
        } else {
            report.written.push_back(name);
        }
    }
}

}  // namespace lark::art
