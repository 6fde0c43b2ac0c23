// User folders under a temporary HOME and XDG folders, and whole-file writes that never lose the old file.
#include "platform/user_folders.hpp"
#include <optional>

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_dir.hpp"
#include "platform/file_system.hpp"
#include "core/settings/user_settings.hpp"

namespace user_folders_test {

namespace {

// Points HOME and the XDG variables at chosen values for one test and puts them back after.
class environment {
public:
	// Every test starts with all three variables unset, whatever the run was started with, and
	// sets only those it needs.
	environment() {
		for(auto name : names) {
			char const* v = std::getenv(name);
			// The value is copied before unsetenv, which may invalidate the pointer. An empty
			// optional means the variable was not set, as opposed to set to an empty string, so
			// the destructor knows to unset it.
			saved.emplace_back(v ? std::optional<std::string>(v) : std::nullopt);
			unsetenv(name);
		}
	}
	~environment() {
		for(size_t i = 0; i < saved.size(); ++i) {
			if(saved[i])
				setenv(names[i], saved[i]->c_str(), 1);
			else
				unsetenv(names[i]);
		}
	}
	// Only the variables listed in names are put back, so a test that sets another one must add it
	// there.
	void set(char const* name, std::string const& value) {
		setenv(name, value.c_str(), 1);
	}

private:
	static constexpr char const* names[] = { "HOME", "XDG_DOCUMENTS_DIR", "XDG_DATA_HOME" };
	std::vector<std::optional<std::string>> saved;
};

// A file that does not open gives "<missing>", so a comparison tells it from an empty file.
std::string read_back(fs::folder const& f, char const* name) {
	auto file = fs::open_file(f, name);
	if(!file)
		return "<missing>";
	return std::string(file->contents().data ? file->contents().data : "", size_t(file->contents().file_size));
}

// Counts files and folders directly in the path, dot files included, so a leftover ".write-"
// temporary shows up in the count.
size_t entries_in(std::string const& path) {
	size_t n = 0;
	for([[maybe_unused]] auto const& e : std::filesystem::directory_iterator(path))
		++n;
	return n;
}

TEST(user_folders, found_from_home_or_xdg_and_created) {
	test_support::temp_dir tmp;
	auto const home = tmp.path().string();
	// Declared after the temporary folder and so destroyed before it: HOME is put back while the
	// folder it points to still exists.
	environment env;

	env.set("HOME", home);
	struct folder_case {
		fs::folder (*get)();
		std::string expected;
	};
	folder_case const from_home[] = {
		{ fs::settings_folder, home + "/.local/share/Sorvelin Engine" },
		{ fs::save_games_folder, home + "/Documents/Sorvelin Engine/saved games" },
		{ fs::templates_folder, home + "/Documents/Sorvelin Engine/templates" },
		{ fs::oos_folder, home + "/Documents/Sorvelin Engine/oos" },
		{ fs::scenarios_folder, home + "/Documents/Sorvelin Engine/scenarios" },
		{ fs::data_dumps_folder, home + "/Documents/Sorvelin Engine/data_dumps" },
	};
	for(auto const& c : from_home) {
		auto const f = c.get();
		// With no parent system the folder is a native one, and relative_path holds its whole
		// path.
		EXPECT_EQ(f.parent_system, nullptr);
		EXPECT_EQ(f.relative_path, c.expected);
		EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.expected;
	}

	// HOME is still set here, so these checks also show that the XDG values win over it.
	env.set("XDG_DOCUMENTS_DIR", home + "/docs");
	env.set("XDG_DATA_HOME", home + "/data");
	EXPECT_EQ(fs::save_games_folder().relative_path, home + "/docs/Sorvelin Engine/saved games");
	EXPECT_EQ(fs::settings_folder().relative_path, home + "/data/Sorvelin Engine");

	// Relative values are not folders one can rely on: back to HOME.
	env.set("XDG_DOCUMENTS_DIR", "docs");
	// An empty value counts like a relative one and falls back to HOME.
	env.set("XDG_DATA_HOME", "");
	EXPECT_EQ(fs::scenarios_folder().relative_path, home + "/Documents/Sorvelin Engine/scenarios");
	EXPECT_EQ(fs::settings_folder().relative_path, home + "/.local/share/Sorvelin Engine");
}

TEST(user_folders, no_home_refuses_to_write) {
	environment env;
	auto const settings = fs::settings_folder();
	EXPECT_EQ(settings.relative_path, "");
	// An empty folder path joined with "/" and the name would give a file at the root of the disk,
	// which the two exists checks below look for.
	EXPECT_FALSE(fs::write_file(settings, "user_settings.dat", "x", 1));
	EXPECT_FALSE(fs::write_file(fs::save_games_folder(), "a.bin", "x", 1));
	EXPECT_FALSE(std::filesystem::exists("/Sorvelin Engine"));
	EXPECT_FALSE(std::filesystem::exists("/user_settings.dat"));
	EXPECT_TRUE(fs::list_files(settings, "").empty());
	EXPECT_FALSE(fs::open_file(settings, "user_settings.dat").has_value());
}

TEST(write_file, replaces_whole_content_and_reads_back) {
	test_support::temp_dir tmp;
	fs::folder const f{ tmp.path().string(), nullptr };

	std::string const hundred(100, 'x');
	ASSERT_TRUE(fs::write_file(f, "save.bin", hundred.data(), 100));
	EXPECT_EQ(read_back(f, "save.bin"), hundred);
	// Ten bytes over a hundred: a write in place without truncation would leave ninety old bytes
	// behind them.
	ASSERT_TRUE(fs::write_file(f, "save.bin", "0123456789", 10));
	EXPECT_EQ(read_back(f, "save.bin"), "0123456789");
	// Null data is valid with size 0: it empties an existing file, and below it creates a new one.
	ASSERT_TRUE(fs::write_file(f, "save.bin", nullptr, 0));
	EXPECT_EQ(std::filesystem::file_size(tmp.path() / "save.bin"), 0u);
	ASSERT_TRUE(fs::write_file(f, "new.bin", nullptr, 0));
	EXPECT_TRUE(std::filesystem::exists(tmp.path() / "new.bin"));

	// new.bin was written last but must be listed first, so the listing does not follow the order
	// of writing.
	auto const listed = fs::list_files(f, ".bin");
	ASSERT_EQ(listed.size(), 2u);
	EXPECT_EQ(listed[0].path(), tmp.path().string() + "/new.bin");
	EXPECT_EQ(entries_in(tmp.path().string()), 2u); // no temporary file left behind
}

// A write cut between its temporary file and the rename (a kill) leaves ".write-<pid>-<n>.tmp":
// at start those of a process that is gone are removed; the live process's, and any other name, stay.
TEST(write_file, temporaries_of_ended_processes_are_removed) {
	test_support::temp_dir tmp;
	fs::folder const f{ tmp.path().string(), nullptr };
	// The child exists only to supply a process id that was real and is now gone. It leaves
	// through _exit, so it does not run the test program's exit handlers or flush its copied
	// buffers.
	pid_t const child = ::fork();
	ASSERT_GE(child, 0);
	if(child == 0)
		::_exit(0);
	ASSERT_EQ(::waitpid(child, nullptr, 0), child); // reaped: no process has that id now
	std::string const dead = ".write-" + std::to_string(child) + "-0.tmp";
	std::string const dead_later = ".write-" + std::to_string(child) + "-17.tmp";
	std::string const live = ".write-" + std::to_string(::getpid()) + "-3.tmp";
	// Apart from the live one and save.bin, each name breaks one part of the pattern: a process id
	// that is no number, an empty counter, another ending, and a letter before the dot.
	std::vector<std::string> const kept = { live, "save.bin", ".write-x-1.tmp", ".write-" + std::to_string(child) + "-.tmp",
		".write-" + std::to_string(child) + "-2.bin", "a.write-" + std::to_string(child) + "-2.tmp" };
	for(auto const& name : kept)
		ASSERT_TRUE(fs::write_file(f, name, "x", 1)) << name;
	ASSERT_TRUE(fs::write_file(f, dead, "x", 1));
	ASSERT_TRUE(fs::write_file(f, dead_later, "x", 1));
	EXPECT_EQ(fs::remove_stale_temporaries(f), 2u);
	EXPECT_FALSE(std::filesystem::exists(tmp.path() / dead));
	EXPECT_FALSE(std::filesystem::exists(tmp.path() / dead_later));
	for(auto const& name : kept)
		EXPECT_TRUE(std::filesystem::exists(tmp.path() / name)) << name;
	EXPECT_EQ(entries_in(tmp.path().string()), kept.size());
}

TEST(write_file, unsafe_names_are_refused) {
	test_support::temp_dir tmp;
	std::filesystem::create_directories(tmp.path() / "saves");
	// The target folder sits one level down, so a name that climbed out with "../" would land in
	// the temporary folder, where the test can look for it.
	fs::folder const f{ (tmp.path() / "saves").string(), nullptr };
	// The length 3 keeps the NUL in the name; without it the string would be just "a", an
	// acceptable name.
	std::string const unsafe[] = {
		"", ".", "..", "../escape.bin", "a/b.bin", "a\\b.bin", std::string("a\0b", 3), "a\nb", "a\x7F", "\t",
	};
	for(auto const& name : unsafe) {
		EXPECT_FALSE(fs::is_safe_file_name(name)) << name;
		EXPECT_FALSE(fs::write_file(f, name, "x", 1)) << name;
	}
	EXPECT_EQ(entries_in(f.relative_path), 0u);
	EXPECT_FALSE(std::filesystem::exists(tmp.path() / "escape.bin"));
	// Reading back by a name from data does not leave the folder either.
	tmp.write("beside.txt", "beside");
	// The file beside the folder really exists, so an empty result here cannot come from its
	// absence.
	EXPECT_FALSE(fs::open_file(f, "../beside.txt").has_value());
	EXPECT_FALSE(fs::find_file(f, "..\\beside.txt").has_value());
	EXPECT_TRUE(fs::is_safe_file_name("1836 Grand Campaign-0.bin"));
	EXPECT_TRUE(fs::is_safe_file_name("a..b"));
}

TEST(write_file, failed_write_keeps_the_old_file) {
	test_support::temp_dir tmp;
	fs::folder const f{ tmp.path().string(), nullptr };
	ASSERT_TRUE(fs::write_file(f, "user_settings.dat", "old settings", 12));

	// A full disk, as the kernel shows it: the file-size limit cuts the write short, then fails.
	// (Permission bits would not stop a write when the tests run as root.)
	auto const previous_handler = std::signal(SIGXFSZ, SIG_IGN);
	rlimit previous_limit;
	ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous_limit), 0);
	rlimit small = previous_limit;
	// Only the soft limit is lowered, because a process without privileges could not raise the
	// hard limit again.
	small.rlim_cur = 4096;
	// With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
	// Of the 10000 bytes at most 4096 fit, so a short write must not be taken for success.
	ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
	std::string const big(10000, 'n');
	bool const written = fs::write_file(f, "user_settings.dat", big.data(), uint32_t(big.size()));
	// The limit and the handler go back before any check, since the limit holds for the whole
	// process, including files the test program itself writes.
	setrlimit(RLIMIT_FSIZE, &previous_limit);
	std::signal(SIGXFSZ, previous_handler);

	EXPECT_FALSE(written);
	EXPECT_EQ(read_back(f, "user_settings.dat"), "old settings");
	// The single entry is the old file: the partly written temporary was removed.
	EXPECT_EQ(entries_in(f.relative_path), 1u);

	// write_file does not create a missing folder; it reports failure.
	EXPECT_FALSE(fs::write_file(fs::folder{ tmp.path().string() + "/missing", nullptr }, "a.bin", "x", 1));
}

TEST(write_file_death, content_folder_is_a_broken_precondition) {
	fs::file_system system;
	// The root folder belongs to a file system, so it is not a native folder. The call runs in a
	// child process, whose end leaves the other tests running.
	EXPECT_DEATH((void)fs::write_file(fs::root_folder(system), "a.bin", "x", 1), "Assertion failed: .*native folders only");
}

} // namespace

} // namespace user_folders_test
