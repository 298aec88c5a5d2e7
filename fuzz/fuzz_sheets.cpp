// Sheets from random bytes: the XML reader hands on the same tags and texts,
// or finds the same XML malformed, however its source cuts the bytes into
// pieces; CSV rows and an import plan over a random article file are made
// without a fault, and a plan without problems changes only records it names.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/csv_form.h"
#include "exchange/import_plan.h"
#include "exchange/xml_pull.h"
#include "fuzz_support.h"

namespace {

// Every event of the XML with its name, attribute r and text.
std::vector<std::string> xmlEvents(std::string_view xml, const std::vector<std::size_t>& cuts) {
    std::size_t at = 0, cut = 0;
    XmlPull pull([&](char* out, std::size_t size) {
        std::size_t take = std::min(size, xml.size() - at);
        if (!cuts.empty()) take = std::min(take, std::max<std::size_t>(1, cuts[cut++ % cuts.size()]));
        std::copy_n(xml.data() + at, take, out);
        at += take;
        return take;
    });
    std::vector<std::string> events;
    for (XmlPull::Event event = pull.next(); event != XmlPull::Event::done; event = pull.next()) {
        // Where a piece ends inside a text, the text comes in two parts.
        if (event == XmlPull::Event::text && !events.empty() && events.back().starts_with("2:")) {
            events.back() += pull.text();
            continue;
        }
        std::string line = std::to_string(static_cast<int>(event)) + ":";
        if (event == XmlPull::Event::text)
            line += pull.text();
        else
            line += std::string(pull.name()) + "/" + std::string(pull.attribute("r").value_or("-"));
        events.push_back(std::move(line));
    }
    // What came before the fault depends on where the pieces were cut.
    if (pull.malformed()) return {"malformed"};
    return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::vector<std::size_t> cuts;
    for (int i = input.ConsumeIntegralInRange(1, 6); i > 0; --i) cuts.push_back(input.ConsumeIntegralInRange<std::size_t>(1, 40));
    const std::string stored = input.ConsumeRandomLengthString(4 * 258);
    const std::string sheet = input.ConsumeRemainingBytesAsString();

    FUZZ_REQUIRE(xmlEvents(sheet, {}) == xmlEvents(sheet, cuts));

    StoredArticles storedArticles(stored);
    ImportPlanner planner(storedArticles, "21.12.2026");
    readCsvBytes(
        sheet, [&](int row, const SheetRow& cells) { planner.takeRow(row, cells); },
        [&](int row, std::string_view bytes) { return planner.takeExportedRow(row, bytes); });
    const ImportPlan plan = planner.finish();
    if (plan.problems.empty())
        for (const RecordChange& change : plan.changes)
            FUZZ_REQUIRE(change.recordNumber >= 1 && (change.added || change.before != change.after));
    return 0;
}
