#pragma once

// Builds stage-file text for tests: a header row and twelve board rows of 30 cells.

#include <array>
#include <string>

namespace testing_stage {

class StageText {
  public:
    explicit StageText(std::string header) : header_(std::move(header)) {
        for (auto& row : cells_)
            row.fill("0");
    }
    StageText& logic(int r, int c, std::string text) { return set(r, c, std::move(text)); }
    StageText& answer(int r, int c, std::string text) { return set(r, 10 + c, std::move(text)); }
    StageText& backdrop(int r, int c, std::string text) { return set(r, 20 + c, std::move(text)); }

    std::string text(const char* lineEnd = "\n") const {
        std::string out = header_ + lineEnd;
        for (const auto& row : cells_) {
            for (std::size_t c = 0; c < row.size(); ++c)
                out += (c == 0 ? "" : ",") + row[c];
            out += lineEnd;
        }
        return out;
    }

  private:
    StageText& set(int r, int c, std::string text) {
        cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = std::move(text);
        return *this;
    }
    std::string header_;
    std::array<std::array<std::string, 30>, 12> cells_;
};

// Text of a zone file with count plain stages (each header its own number).
inline std::string zoneOfEmptyStages(int count) {
    std::string out;
    for (int n = 1; n <= count; ++n)
        out += StageText(std::to_string(n)).text();
    return out;
}

}  // namespace testing_stage
