// The team table on PostgreSQL: what only a shared server brings (two connections at once, record
// versions, the server's orders repeated in process) and its addresses. The rest of the strings
// table's behaviour is checked on both backends by the other suites.
#include "strings_db/postgres_backend.h"
#include "strings_db/run_journal.h"
#include "strings_db/side_store.h"
#include "strings_db/strings_table.h"
#include "strings_table_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <unistd.h>

namespace wordloom::table_test {
namespace {

class PostgresTable : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::NoServerReason().empty()) {
            GTEST_SKIP() << test::NoServerReason();
        }
        file.Create(Backend::Postgres);
    }
    /// The address of a further, empty schema on the test server (dropped with the test).
    std::string EmptySchema() {
        const std::string schema = "wl_empty_" + std::to_string(getpid());
        file.Exec("DROP SCHEMA IF EXISTS " + schema + " CASCADE; CREATE SCHEMA " + schema);
        m_extra = schema;
        return file.Path().substr(0, file.Path().rfind("%3D") + 3) + schema;
    }
    void TearDown() override {
        if (!m_extra.empty()) {
            file.Exec("DROP SCHEMA IF EXISTS " + m_extra + " CASCADE");
        }
    }
    TestTable file;

private:
    std::string m_extra;
};

int Sign(int value) {
    return (value > 0) - (value < 0);
}

TEST_F(PostgresTable, TheServersOrdersAreRepeatedInProcess) {
    const std::vector<std::string> texts = {
        "a",  "A",  "á",  "Á",  "b",  "B",   "é",   "e", "E", "ß", "ss", "SS",   "Straße", "strasse", "z",
        "Z",  "1",  "10", "9",  " a", "a ",  "",    "!", "ÿ", "Ω", "ω",  "日本", "ä",      "Ä",       "ae",
        "Ab", "aB", "ab", "AB", "\t", "a-b", "ab-", "Ǆ", "ǅ", "ǆ", "ﬁ",  "fi",   "İ",      "i̇",       "ı"};
    std::string values;
    for (const std::string& text : texts) {
        values += (values.empty() ? "" : ", ") + std::string("('") + text + "')";
    }
    file.Exec("INSERT INTO strings (English) VALUES " + values + ", (NULL)");
    PostgresBackend backend(file.Path(), OpenMode::ReadOnly);
    for (const char* name : {"English", "English2"}) {
        const IndexDef order = backend.IndexByName(name);
        const std::string& collation = order.parts.at(0).collation;
        const std::vector<RowId> ids = backend.OrderedIds(order);
        ASSERT_EQ(ids.size(), texts.size() + 1);
        Row previous;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            Row key;
            ASSERT_TRUE(backend.ReadKey(ids[i], order, key));
            if (i == 0) {
                EXPECT_TRUE(key.at(0).IsNull()) << name << ": NULL comes first";
            } else {
                const int c = backend.Compare(previous.at(0), key.at(0), collation);
                EXPECT_LE(c, 0) << name << ": '" << previous[0].text << "' before '" << key[0].text << "'";
                if (!previous[0].IsNull()) {
                    const std::string a = backend.CollationKey(previous[0].text, collation);
                    const std::string b = backend.CollationKey(key[0].text, collation);
                    EXPECT_EQ(Sign(a.compare(b)), c)
                        << name << ": '" << previous[0].text << "', '" << key[0].text;
                }
            }
            previous = key;
        }
    }
    // The grid's order ignores letter case, not accents; the key order counts both.
    const auto text = [](const char* s) { return Value::OfText(s); };
    const std::string nocase = backend.IndexByName("English2").parts.at(0).collation;
    EXPECT_EQ(backend.Compare(text("Straße"), text("STRASSE"), "C"), 1);
    EXPECT_EQ(backend.Compare(text("Save"), text("SAVE"), nocase), 0);
    EXPECT_NE(backend.Compare(text("resume"), text("résumé"), nocase), 0);
    EXPECT_NE(backend.Compare(text("Save"), text("SAVE"), "C"), 0);
}

TEST_F(PostgresTable, KeySearchOnTheGridOrderFindsEverySpellingOfTheLetters) {
    StringsTable table(file.Path());
    for (const char* english : {"Résumé", "resume", "RÉSUMÉ", "résumé"}) {
        AddRecord(table, english);
    }
    table.SetIndexName("English2");
    EXPECT_EQ(Walk(table), (Texts{"resume", "Résumé", "RÉSUMÉ", "résumé"}));
    ASSERT_TRUE(table.FindKey("rÉsUmÉ"));
    EXPECT_EQ(table.FieldAsString("English"), "Résumé");
    table.SetIndexFieldNames("English");
    EXPECT_FALSE(table.FindKey("rÉsUmÉ"));
}

TEST_F(PostgresTable, APostOverSomeoneElsesNewerEditIsRefusedAndLosesNothing) {
    StringsTable alice(file.Path());
    StringsTable bob(file.Path());
    AddRecord(alice, "Save");
    for (StringsTable* table : {&alice, &bob}) {
        table->SetIndexFieldNames("English");
        table->First();
        table->Edit();
    }
    alice.SetField("German", "Speichern");
    alice.Post();
    ASSERT_EQ(alice.FieldAsString("German"), "Speichern"); // as her grid shows it from now on
    bob.SetField("German", "Sichern");
    EXPECT_THROW(bob.Post(), TableError);
    EXPECT_EQ(bob.State(), TableState::Edit); // what Bob typed is still there
    EXPECT_EQ(bob.FieldAsString("German"), "Sichern");
    EXPECT_EQ(file.Query("SELECT German FROM strings"), "Speichern");

    // Having seen Alice's text, Bob may replace it; then Alice's edit of what she saw is refused.
    bob.Cancel();
    bob.Refresh();
    EXPECT_EQ(bob.FieldAsString("German"), "Speichern");
    bob.Edit();
    bob.SetField("German", "Sichern");
    bob.Post();
    EXPECT_EQ(file.Query("SELECT German FROM strings"), "Sichern");
    alice.Edit();
    alice.SetField("French", "Enregistrer");
    EXPECT_THROW(alice.Post(), TableError);
    EXPECT_EQ(file.Query("SELECT coalesce(French, '-') FROM strings"), "-");
    // A record deleted meanwhile is told apart from one changed.
    alice.Cancel();
    alice.Refresh();
    alice.Edit();
    alice.SetField("French", "Enregistrer");
    file.Exec("DELETE FROM strings");
    try {
        alice.Post();
        FAIL() << "posted over a deleted record";
    } catch (const TableError& e) {
        FAIL() << "a deleted record reported as changed: " << e.what();
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("deleted"), std::string::npos) << e.what();
    }
}

TEST_F(PostgresTable, TwoCollectsAtOnceFileEachTextOnce) {
    std::vector<std::string> texts;
    for (int i = 0; i < 60; ++i) {
        texts.push_back("Text " + std::to_string(i));
    }
    std::atomic<int> failures{0};
    std::string failure;
    const auto collect = [&](unsigned seed) {
        try {
            StringsTable table(file.Path());
            table.SetBusyTimeout(30000);
            std::vector<std::string> mine = texts;
            std::shuffle(mine.begin(), mine.end(), std::mt19937(seed));
            // One transaction per file of ten texts, as the collectors file them.
            for (std::size_t first = 0; first < mine.size(); first += 10) {
                StringsTable::Transaction transaction(table);
                for (std::size_t i = first; i < first + 10; ++i) {
                    AddString(table, "English", mine[i], "P" + std::to_string(seed));
                }
                transaction.Commit();
            }
        } catch (const std::exception& e) {
            failure = e.what();
            ++failures;
        }
    };
    std::thread one(collect, 1u);
    std::thread two(collect, 2u);
    one.join();
    two.join();
    ASSERT_EQ(failures.load(), 0) << failure;
    EXPECT_EQ(file.Query("SELECT count(*) FROM strings"), "60");
    EXPECT_EQ(file.Query("SELECT count(DISTINCT English) FROM strings"), "60");
}

TEST_F(PostgresTable, TextTheServerCannotHoldIsRefusedAndTheRecordKept) {
    StringsTable table(file.Path());
    for (const std::string& bad : {std::string("caf\xE9"), std::string("a\0b", 3)}) {
        table.Insert();
        table.SetField("English", bad);
        EXPECT_THROW(table.Post(), DbError);
        EXPECT_EQ(table.State(), TableState::Insert);
        table.Cancel();
    }
    EXPECT_EQ(file.Query("SELECT count(*) FROM strings"), "0");
    // Looking such a text up finds nothing, and leaves an open transaction usable.
    table.SetIndexFieldNames("English");
    StringsTable::Transaction transaction(table);
    EXPECT_FALSE(table.FindKey("caf\xE9"));
    AddRecord(table, "café");
    transaction.Commit();
    EXPECT_EQ(file.Query("SELECT English FROM strings"), "café");
}

TEST_F(PostgresTable, ARecordRefusedInsideATransactionLeavesTheTransactionUsable) {
    file.Exec("ALTER TABLE strings ADD CONSTRAINT no_refused CHECK (English <> 'Refused')");
    StringsTable table(file.Path());
    StringsTable::Transaction transaction(table);
    AddRecord(table, "Kept");
    table.Insert();
    table.SetField("English", "Refused");
    EXPECT_THROW(table.Post(), DbError);
    table.Cancel();
    AddRecord(table, "Also kept");
    transaction.Commit();
    EXPECT_EQ(file.Query("SELECT group_concat(English) FROM (SELECT English FROM strings ORDER BY English)"),
              "Also kept,Kept");
}

TEST_F(PostgresTable, AddressesAndTheSchema) {
    // A password in the address is refused (it would be shown and stored), and not shown.
    std::string withPassword = file.Path();
    withPassword.replace(withPassword.find("@"), 1, ":Geheim1@");
    try {
        StringsTable table(withPassword);
        FAIL() << "opened with a password in the address";
    } catch (const DbError& e) {
        EXPECT_EQ(std::string(e.what()).find("Geheim1"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("pgpass"), std::string::npos) << e.what();
    }
    EXPECT_THROW(StringsTable("postgresql://nobody@/nowhere?host=/nonexistent"), TableError);

    // A database without the table is refused; db init makes it, once.
    const std::string empty = EmptySchema();
    EXPECT_THROW(StringsTable table(empty), DbError);
    CreatePostgresTable(empty);
    StringsTable made(empty);
    EXPECT_EQ(made.Languages(), (Texts{"English", "German", "French", "Spanish", "Italian"}));
    AddRecord(made, "Kept");
    try {
        CreatePostgresTable(empty);
        FAIL() << "made the table twice";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("already"), std::string::npos) << e.what();
    }
    EXPECT_EQ(made.RecordCount(), 1);
    StringsTable again(empty);
    EXPECT_EQ(again.RecordCount(), 1);
}

TEST_F(PostgresTable, ATableWithoutVersionsIsNotTakenForATeamTable) {
    const std::string empty = EmptySchema();
    file.Exec("CREATE TABLE " + empty.substr(empty.rfind("%3D") + 3) +
              ".strings (English text, Project text)");
    try {
        StringsTable table(empty);
        FAIL() << "opened a table without record versions";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("db init"), std::string::npos) << e.what();
    }
}

TEST_F(PostgresTable, SideTablesShareTheTablesConnectionAndTransactions) {
    StringsTable table(file.Path());
    for (const char* text : {"Open", "Close", "Help"}) {
        AddRecord(table, text, "P;Q");
    }
    SideStore& side = table.Side();
    // Texts with the characters an array literal gives meaning to arrive as they are.
    const std::vector<Occurrence> rows = {
        {"P", "Main.dfm", 3, "Form1.OpenButton", "Caption", "English", "Open"},
        {"P", "Main.dfm", 3, "Form1.Odd", "Hint", "English", "a,\"b\" {c} \\d"},
        {"P", "Main.dfm", 9, "Form1.CloseButton", "Caption", "English", "Close"}};
    side.ReplaceFileOccurrences("P", "Main.dfm", rows);
    side.ReplaceFileOccurrences("P", "Unit1.pas", {{"P", "Unit1.pas", 1, "Unit1", "", "English", "Open"}});
    EXPECT_EQ(side.FileOccurrences("P", "Main.dfm"), rows);
    EXPECT_EQ(side.OccurrenceFiles("P"), (Texts{"Main.dfm", "Unit1.pas"}));
    ASSERT_EQ(side.Occurrences("English", "Open").size(), 2u);
    EXPECT_EQ(side.Occurrences("English", "Open")[1].file, "Unit1.pas");
    EXPECT_EQ(side.UnusedTexts("P", "English"), (Texts{"Help"}));
    EXPECT_TRUE(side.UnusedTexts("Q", "English").empty()); // Q was never collected

    // A rolled-back transaction takes the side rows written in it along.
    {
        StringsTable::Transaction transaction(table);
        side.ReplaceFileOccurrences("P", "Main.dfm", {});
        EXPECT_EQ(side.DropFilesExcept("P", {}), 1);
    }
    EXPECT_EQ(side.FileOccurrences("P", "Main.dfm"), rows);

    side.SetReview({"English", "Open", "German", ReviewState::Suggested, "memory", 100});
    side.SetReview({"English", "Open", "German", ReviewState::Reviewed, "", 0});
    const std::optional<ReviewEntry> review = side.Review("English", "Open", "German");
    ASSERT_TRUE(review);
    EXPECT_EQ(review->state, ReviewState::Reviewed);
    EXPECT_GT(review->changedAt, 100);
    side.SetReview({"English", "Help", "German", ReviewState::DontTranslate, "", 5});
    int reviews = 0;
    side.ScanReviews("English", "German", [&reviews](const ReviewEntry&) { ++reviews; });
    EXPECT_EQ(reviews, 2);
    side.ClearReview("English", "Open", "German");
    EXPECT_FALSE(side.Review("English", "Open", "German"));

    EXPECT_EQ(side.SetFieldByKey("English", "Close", "German", "Schließen"), 1);
    EXPECT_EQ(file.Query("SELECT German FROM strings WHERE English = 'Close'"), "Schließen");
    EXPECT_EQ(side.DeleteUnused("P", "English"), (Texts{"Help"}));
    EXPECT_EQ(file.Query("SELECT Project FROM strings WHERE English = 'Help'"), "Q");
    EXPECT_TRUE(side.Review("English", "Help", "German").has_value()); // Q's record keeps its review
}

TEST_F(PostgresTable, TheRunJournalLivesBesideTheTeamTable) {
    const std::unique_ptr<RunJournal> journal = OpenSqliteRunJournal(file.Path());
    const std::vector<RunFileRecord> files = {{"b.dfm", "backup/b.dfm", "11", "22"},
                                              {"a.pas", "backup/a.pas", "33", "44"}};
    const std::int64_t first = journal->BeginRun("/p/one.dpr", "German", files);
    const std::int64_t second = journal->BeginRun("/p/two.dpr", "French", {});
    journal->SetState(first, run_state::kDone);
    const std::vector<RunRecord> runs = journal->Runs("");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].id, second); // newest first
    EXPECT_EQ(runs[1].state, run_state::kDone);
    EXPECT_EQ(journal->Runs("/p/one.dpr").size(), 1u);
    const std::vector<RunFileRecord> stored = journal->Files(first);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].file, "b.dfm"); // in the order recorded
    EXPECT_EQ(stored[1].sha256After, "44");
    journal->Remove(first);
    EXPECT_TRUE(journal->Files(first).empty());
    EXPECT_EQ(journal->Runs("").size(), 1u);
}

TEST(PostgresAddress, ShownAddressHidesOnlyThePassword) {
    EXPECT_EQ(ShownAddress("postgresql://ann:pw@host:5432/db?sslmode=require"),
              "postgresql://ann:***@host:5432/db?sslmode=require");
    EXPECT_EQ(ShownAddress("postgresql://ann@host/db"), "postgresql://ann@host/db");
    EXPECT_EQ(ShownAddress("postgresql:///db?host=/tmp"), "postgresql:///db?host=/tmp");
    EXPECT_TRUE(IsPostgresAddress("postgres://x/y"));
    EXPECT_FALSE(IsPostgresAddress("strings.db"));
}

} // namespace
} // namespace wordloom::table_test
