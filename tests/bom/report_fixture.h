#pragma once
// A report run over a part table filled by the test and an article file
// written by it, with the answers to the run's questions queued.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "articles/article_file.h"
#include "bom/report_run.h"
#include "console/text_ops.h"
#include "platform/keys.h"
#include "support/program_fixture.h"

struct TestPart {
    std::string name;
    std::string value;
    std::string package;
};

// An article with the fields the run reads; the rest blank.
inline ArticleRecord testArticle(std::string_view number, std::string_view package1, std::string_view value1,
                                 std::string_view description1 = "", std::string_view supplier1 = "",
                                 std::string_view orderNumber1 = "", float price1 = 0, float assemblyPrice = 0) {
    ArticleRecord record = blankArticle();
    record.articleNumber = fitField(number, 13);
    record.package1 = fitField(package1, 14);
    record.value1 = fitField(value1, 14);
    record.description1 = fitField(description1, 30);
    record.supplier1 = fitField(supplier1, 15);
    record.orderNumber1 = fitField(orderNumber1, 15);
    record.price1 = price1;
    record.assemblyPrice = assemblyPrice;
    record.tag = "ST29";
    return record;
}

// A list line built column by column: text(column, item) puts the item at
// that column, filling with blanks from where the line stands.
struct ListLine {
    std::string text;
    ListLine& at(int column, std::string_view item) {
        if (static_cast<int>(text.size()) < column - 1) text.resize(static_cast<std::size_t>(column - 1), ' ');
        text += item;
        return *this;
    }
    operator std::string() const { return text + "\r\n"; }
};

struct ReportTest : ProgramTest {
    void SetUp() override {
        program.parts.entries.assign(PartTable::capacity, PartEntry{});
        program.settings.sourcePath = "";
        program.settings.hideProgress = "J";
        program.settings.reportHeader = "Platine Netzteil";
        program.parts.exportLine = "Exported from netzteil.sch at 24.06.2006 14:30:05";
        program.parts.sourceName = "NETZ";
    }

    void parts(std::initializer_list<TestPart> list) { parts(std::vector<TestPart>(list)); }
    void parts(const std::vector<TestPart>& list) {
        PartTable& table = program.parts;
        table.count = 0;
        for (const TestPart& part : list) {
            PartEntry& entry = table.entries[static_cast<std::size_t>(table.count++)];
            entry = {fitField(part.name, 9), part.value, part.package, 0};
        }
    }

    void articles(const std::vector<ArticleRecord>& records) {
        ArticleFile file = openArticleFile(dir.path);
        for (const ArticleRecord& record : records) writeArticle(file, articleCount(file) + 1, record);
    }

    // Answers the order factor with factor, acknowledges the end and runs;
    // atEnd looks at the screen that waits for that last key.
    void run(std::string_view factor = "", std::function<void()> atEnd = {}) {
        terminal.type(factor);
        terminal.press(keys::enter);
        if (atEnd) terminal.check(std::move(atEnd));
        terminal.type(" ");
        runUntilIdle(runReport);
    }

    std::string placement() const { return dir.read("NETZ_1.TXT"); }
    std::string order() const { return dir.read("NETZ_2.TXT"); }
    std::string excel() const { return dir.read("NETZ_3.TXT"); }
};

// A finished list's text in Windows-1252, written in the test as UTF-8
// (characters up to U+00FF only).
inline std::string windows1252(std::string_view utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead >= 0xC2 && lead <= 0xC3 && i + 1 < utf8.size())
            bytes += static_cast<char>(((lead & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        else
            bytes += utf8[i];
    }
    return bytes;
}

// The lines of a list file, each without its CR LF.
inline std::vector<std::string> listLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}
