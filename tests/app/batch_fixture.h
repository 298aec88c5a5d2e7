#pragma once
// A working directory for the batch commands: settings, a part list in
// EAGLE/, an article file; the command run in-process with its output and
// exit code kept.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/batch_command.h"
#include "app/batch_program.h"
#include "articles/stocked_article.h"
#include "settings/settings_file.h"
#include "support/article_store.h"
#include "support/eagle_export.h"

struct BatchTest : ::testing::Test {
    TempDir dir;
    Settings settings;
    std::string out;
    std::string err;

    void SetUp() override {
        settings.sourcePath = "EAGLE/";
        settings.reportHeader = "Platine Netzteil";
        saveSettings(dir.path, settings);
    }

    void partList(const std::string& name, const std::vector<std::string>& lines) const {
        dir.write("eagle/" + name + ".txt", eagleExport(boardHeader, lines));
    }

    // The command line after the program's name; the exit code.
    int run(const std::vector<std::string>& arguments) {
        const BatchParse parse = parseBatchCommand(arguments);
        if (!parse.command) {
            ADD_FAILURE() << "refused: " << parse.refusal << parse.refusedArgument;
            return -1;
        }
        std::ostringstream output, errors;
        const int status = runBatchCommand(*parse.command, dir.path, fixedClock(2006, 6, 24, 14, 30, 5), output, errors);
        out = output.str();
        err = errors.str();
        return status;
    }

    ArticleRecord stored(int n) const {
        const std::string bytes = dir.read("StArti32.txt");
        return decodeArticle(std::span<const char, articleRecordSize>(
            bytes.data() + static_cast<std::size_t>(n - 1) * articleRecordSize, articleRecordSize));
    }
};
