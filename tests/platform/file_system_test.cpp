// Content file system over a temporary game folder: overlays, ignored prefixes, listings, lookups.
#include "platform/file_system.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include "tests/support/temp_dir.hpp"

namespace file_system_test {

namespace {

// A game folder with one mod, made inside a temporary folder and made the working folder, as
// the game folder is when the program runs. A file beside it must stay out of reach.
class content_tree : public ::testing::Test {
protected:
	void SetUp() override {
		char buffer[4096];
		ASSERT_NE(getcwd(buffer, sizeof(buffer)), nullptr);
		previous = buffer;
		tmp.write("outside.txt", "secret");
		for(auto const& [path, contents] : files)
			tmp.write(std::string("game/") + path, contents);
		std::filesystem::create_directories(tmp.path() / "game/list/sub");
		ASSERT_EQ(chdir((tmp.path() / "game").c_str()), 0);
	}
	void TearDown() override {
		ASSERT_EQ(chdir(previous.c_str()), 0);
	}

	static inline std::vector<std::pair<char const*, char const*>> const files = {
		{ "common/goods.txt", "game goods" },
		{ "common/only_game.txt", "game only" },
		{ "mod/a/common/goods.txt", "mod goods" },
		{ "history/pops/1836.txt", "game pops" },
		{ "history/pops/deep/x.txt", "deep" },
		{ "history/popsx/x.txt", "sibling" },
		{ "mod/a/history/pops/1836.txt", "mod pops" },
		{ "mod/a/history/pops/extra.txt", "extra" },
		{ "list/a.txt", "a" },
		{ "list/10.txt", "10" },
		{ "list/9.txt", "9" },
		{ "list/B.txt", "B" },
		{ "list/ab.txt", "ab" },
		{ "list/a1.txt", "a1" },
		{ "list/notes.TXT", "notes" },
		{ "list/readme.md", "md" },
		{ "list/caf\xC3\xA9.txt", "accent" },
		{ "list/empty.txt", "" },
		{ "Mixed/Case/File.TXT", "mixed" },
		{ "dup/Name.txt", "upper" },
		{ "dup/name.txt", "lower" },
	};

	test_support::temp_dir tmp;
	std::string previous;
};

enum class operation { open, find, files, folders };

struct lookup_case {
	char const* title;
	char const* roots;
	operation op;
	char const* folder; // relative path below the roots
	char const* argument; // file name, or extension for listings
	// open: the contents (none when empty); find: the path; files: "name=path"; folders: paths.
	std::vector<std::string> expected;
};

std::vector<std::string> run(lookup_case const& c, fs::file_system const& system) {
	fs::folder f = fs::root_folder(system);
	if(*c.folder)
		f = fs::subfolder(f, c.folder);
	std::vector<std::string> out;
	switch(c.op) {
	case operation::open:
		if(auto file = fs::open_file(f, c.argument)) {
			auto const bytes = file->contents();
			out.emplace_back(bytes.data, size_t(bytes.file_size));
		}
		break;
	case operation::find:
		if(auto found = fs::find_file(f, c.argument))
			out.push_back(found->path());
		break;
	case operation::files:
		for(auto const& found : fs::list_files(f, c.argument))
			out.push_back(found.name() + "=" + found.path());
		break;
	case operation::folders:
		for(auto const& sub : fs::list_folders(f))
			out.push_back(sub.relative_path);
		break;
	}
	return out;
}

TEST_F(content_tree, lookups_through_roots_and_prefixes) {
	using v = std::vector<std::string>;
	lookup_case const cases[] = {
		{ "a later root overrides", ";.;.\\mod\\a?", operation::open, "common", "goods.txt", v{ "mod goods" } },
		{ "earlier roots still serve their own files", ";.;.\\mod\\a?", operation::open, "common", "only_game.txt", v{ "game only" } },
		{ "prefix hides the game's folder", ";.;.\\mod\\a?.\\common\\;", operation::open, "common", "only_game.txt", v{} },
		{ "prefix leaves the mod's file", ";.;.\\mod\\a?.\\common\\;", operation::open, "common", "goods.txt", v{ "mod goods" } },
		{ "prefix hides in listings", ";.;.\\mod\\a?.\\common\\;", operation::files, "common", ".txt",
			v{ "goods.txt=./mod/a/common/goods.txt" } },
		{ "prefix hides everything below", ";.;.\\mod\\a?.\\history\\pops\\;", operation::open, "history\\pops\\deep", "x.txt", v{} },
		{ "prefix spares the sibling", ";.;.\\mod\\a?.\\history\\pops\\;", operation::files, "history\\popsx", ".txt",
			v{ "x.txt=./history/popsx/x.txt" } },
		{ "the hidden folder itself is listed", ";.;.\\mod\\a?.\\history\\pops\\;", operation::folders, "history", "",
			v{ "\\history\\pops", "\\history\\popsx" } },
		{ "prefix without separator hides the sibling", ";.;.\\mod\\a?.\\history\\pops;", operation::files, "history\\popsx", ".txt", v{} },
		{ "same name in two roots listed once, later root's path", ";.;.\\mod\\a?", operation::files, "history\\pops", ".txt",
			v{ "extra.txt=./mod/a/history/pops/extra.txt", "1836.txt=./mod/a/history/pops/1836.txt" } },
		{ "find takes the later root", ";.;.\\mod\\a?", operation::find, "history\\pops", "1836.txt", v{ "./mod/a/history/pops/1836.txt" } },
		{ "find skips folders", ";.?", operation::find, "history", "pops", v{} },
		{ "file name order, plain-ASCII names, extension without case", ";.?", operation::files, "list", ".txt",
			v{ "B.txt=./list/B.txt", "a.txt=./list/a.txt", "ab.txt=./list/ab.txt", "a1.txt=./list/a1.txt",
				"empty.txt=./list/empty.txt", "notes.TXT=./list/notes.TXT", "10.txt=./list/10.txt", "9.txt=./list/9.txt" } },
		{ "empty extension lists every file", ";.?", operation::files, "dup", "", v{ "Name.txt=./dup/Name.txt", "name.txt=./dup/name.txt" } },
		{ "folder order folds case", ";.?", operation::folders, "", "",
			v{ "\\common", "\\dup", "\\history", "\\list", "\\Mixed", "\\mod" } },
		{ "non-ASCII name opens when asked", ";.?", operation::open, "list", "caf\xC3\xA9.txt", v{ "accent" } },
		{ "case-insensitive file", ";.;.\\mod\\a?", operation::open, "COMMON", "Goods.TXT", v{ "mod goods" } },
		{ "case-insensitive path with forward slashes", ";.?", operation::open, "", "mixed/case/file.txt", v{ "mixed" } },
		{ "case-insensitive listing", ";.?", operation::files, "MIXED\\case", ".txt", v{ "File.TXT=./Mixed/Case/File.TXT" } },
		{ "case-insensitive root", ";.;.\\MOD\\A?", operation::open, "common", "goods.txt", v{ "mod goods" } },
		{ "exact name wins over a case match", ";.?", operation::open, "dup", "name.txt", v{ "lower" } },
		{ "first case match in name order", ";.?", operation::open, "dup", "NAME.TXT", v{ "upper" } },
		{ "no climbing out by name", ";.?", operation::open, "common", "..\\..\\outside.txt", v{} },
		{ "no climbing out by folder", ";.?", operation::find, "..", "outside.txt", v{} },
		{ "a leading separator stays inside", ";.?", operation::open, "", "\\common\\only_game.txt", v{ "game only" } },
		{ "an empty prefix hides every root", ";.;.\\mod\\a?;", operation::open, "common", "goods.txt", v{} },
		{ "no roots find nothing", "?", operation::files, "common", ".txt", v{} },
		{ "missing folder lists nothing", ";.?", operation::folders, "nowhere", "", v{} },
	};
	for(auto const& c : cases) {
		fs::file_system system;
		ASSERT_TRUE(system.roots_from_text(c.roots)) << c.title;
		EXPECT_EQ(run(c, system), c.expected) << c.title;
	}
}

// The stamp names every file below the roots with its size and time; a change of any of them, of
// the roots or of the working folder changes it, and a link back up a folder is not followed.
TEST_F(content_tree, content_stamp_follows_files_roots_and_folder) {
	fs::file_system game;
	ASSERT_TRUE(game.add_root("."));
	auto const first = fs::content_stamp(game);
	EXPECT_EQ(fs::content_stamp(game), first);
	EXPECT_NE(first.find("./common/goods.txt\t10\t"), std::string::npos) << first;
	EXPECT_NE(first.find("./mod/a/common/goods.txt\t9\t"), std::string::npos) << first;

	fs::file_system with_mod = game;
	ASSERT_TRUE(with_mod.add_root("./mod/a"));
	EXPECT_NE(fs::content_stamp(with_mod), first);

	// A loop of links is listed once.
	std::filesystem::create_directory_symlink(tmp.path() / "game", tmp.path() / "game/list/sub/up");
	auto const with_link = fs::content_stamp(game);
	EXPECT_EQ(with_link.find("up/list"), std::string::npos) << with_link;
	std::filesystem::remove(tmp.path() / "game/list/sub/up");
	EXPECT_EQ(fs::content_stamp(game), first);

	// The same size, a new time.
	auto const goods = tmp.path() / "game/common/goods.txt";
	std::filesystem::last_write_time(goods, std::filesystem::last_write_time(goods) + std::chrono::seconds(1));
	auto const touched = fs::content_stamp(game);
	EXPECT_NE(touched, first);
	tmp.write("game/common/new.txt", "");
	EXPECT_NE(fs::content_stamp(game), touched);

	// The program's assets folder, when set, is stamped as well: new assets, a new stamp.
	std::filesystem::create_directories(tmp.path() / "assets/interface");
	fs::file_system with_assets = game;
	ASSERT_TRUE(with_assets.set_assets_folder(std::filesystem::canonical(tmp.path() / "assets").string()));
	auto const assets_first = fs::content_stamp(with_assets);
	EXPECT_NE(assets_first, fs::content_stamp(game));
	tmp.write("assets/interface/menu.gui", "windowType = {}");
	EXPECT_NE(fs::content_stamp(with_assets), assets_first);
	EXPECT_NE(fs::content_stamp(with_assets).find("assets/interface/menu.gui\t15\t"), std::string::npos);

	// The same roots in another working folder are another game folder.
	std::filesystem::create_directories(tmp.path() / "other/common");
	ASSERT_EQ(chdir((tmp.path() / "other").c_str()), 0);
	auto const other = fs::content_stamp(game);
	EXPECT_TRUE(other.starts_with(std::filesystem::canonical(tmp.path() / "other").string() + "\n")) << other;
	EXPECT_EQ(other.find("goods.txt"), std::string::npos) << other;
}

TEST_F(content_tree, empty_file_opens_by_name_but_not_when_found) {
	fs::file_system system;
	ASSERT_TRUE(system.add_root("."));
	auto const list = fs::subfolder(fs::root_folder(system), "list");

	auto opened = fs::open_file(list, "empty.txt");
	ASSERT_TRUE(opened.has_value());
	EXPECT_EQ(opened->contents().data, nullptr);
	EXPECT_EQ(opened->contents().file_size, 0);

	auto found = fs::find_file(list, "empty.txt");
	ASSERT_TRUE(found.has_value());
	EXPECT_EQ(found->name(), "empty.txt");
	EXPECT_FALSE(found->open().has_value());
	auto found_full = fs::find_file(list, "a.txt");
	ASSERT_TRUE(found_full.has_value());
	auto reopened = found_full->open();
	ASSERT_TRUE(reopened.has_value());
	EXPECT_EQ(std::string_view(reopened->contents().data, size_t(reopened->contents().file_size)), "a");
}

TEST_F(content_tree, moved_file_keeps_its_view) {
	fs::file_system system;
	ASSERT_TRUE(system.add_root("."));
	auto first = fs::open_file(fs::root_folder(system), "common/goods.txt");
	auto second = fs::open_file(fs::root_folder(system), "list/ab.txt");
	ASSERT_TRUE(first && second);
	fs::file moved(std::move(*first));
	EXPECT_EQ(first->contents().data, nullptr);
	moved = std::move(*second); // gives up goods.txt
	EXPECT_EQ(std::string_view(moved.contents().data, size_t(moved.contents().file_size)), "ab");
	EXPECT_EQ(moved.path(), "./list/ab.txt");
}

TEST_F(content_tree, copies_and_threads_see_the_same_content) {
	fs::file_system system;
	ASSERT_TRUE(system.roots_from_text(";.;.\\mod\\a?"));
	fs::file_system copy = system;
	EXPECT_EQ(copy.roots_to_text(), system.roots_to_text());

	std::vector<std::vector<std::string>> seen(4);
	std::vector<std::thread> workers;
	for(size_t i = 0; i < seen.size(); ++i) {
		workers.emplace_back([&, i] {
			auto const pops = fs::subfolder(fs::root_folder(copy), "HISTORY\\pops");
			for(auto const& f : fs::list_files(pops, ".txt"))
				seen[i].push_back(f.path());
		});
	}
	for(auto& w : workers)
		w.join();
	for(auto const& s : seen)
		EXPECT_EQ(s, (std::vector<std::string>{ "./mod/a/history/pops/extra.txt", "./mod/a/history/pops/1836.txt" }));
}

// A folder that is there but cannot be listed is read as empty, and the file system says so. Out of
// file descriptors stands in for a refused permission, which the root user of CI would not meet.
TEST_F(content_tree, folder_that_cannot_be_listed_is_named) {
	fs::file_system files;
	ASSERT_TRUE(files.add_root("."));
	auto const common = fs::subfolder(fs::root_folder(files), "common");
	auto const missing = fs::subfolder(fs::root_folder(files), "no_such_folder");
	EXPECT_TRUE(fs::list_files(missing, ".txt").empty());
	EXPECT_TRUE(files.unreadable_folders().empty()) << "a missing folder is only empty";

	rlimit previous_limit;
	ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &previous_limit), 0);
	int const spare = ::dup(0);
	ASSERT_GE(spare, 0);
	rlimit tight = previous_limit;
	tight.rlim_cur = rlim_t(spare); // every lower descriptor is taken: the next open fails
	ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
	::close(spare);
	auto const listed = fs::list_files(common, ".txt");
	ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &previous_limit), 0);

	EXPECT_TRUE(listed.empty());
	EXPECT_EQ(files.unreadable_folders(), std::vector<native_string>{ "./common" });
	// A file in a folder that could not be listed is still found by its name as written.
	auto const found = fs::find_file(common, "goods.txt");
	ASSERT_TRUE(found.has_value());
	EXPECT_EQ(found->path(), "./common/goods.txt");
	auto const opened = fs::open_file(common, "only_game.txt");
	ASSERT_TRUE(opened.has_value());
	EXPECT_EQ(std::string(opened->contents().data, size_t(opened->contents().file_size)), "game only");
	EXPECT_FALSE(fs::find_file(common, "no_such_file.txt").has_value());
}

// The program's own assets folder beside a game folder with a mod: the lowest root for paths in
// "assets", in every kind of lookup, and never part of the roots text.
class program_assets : public content_tree {
protected:
	void SetUp() override {
		content_tree::SetUp();
		tmp.write("program/assets/shaders/ui.glsl", "program ui");
		tmp.write("program/assets/shaders/map.glsl", "program map");
		tmp.write("program/assets/trigger_yes.dds", "program yes");
		tmp.write("program/assets/common/goods.txt", "program goods");
		tmp.write("program/common/goods.txt", "beside the assets");
		tmp.write("game/mod/a/assets/shaders/ui.glsl", "mod ui");
		std::filesystem::create_directories(tmp.path() / "program/assets/sounds");
		assets = (tmp.path() / "program/assets").string();
		ASSERT_TRUE(system.roots_from_text(";.;.\\mod\\a?"));
		ASSERT_TRUE(system.set_assets_folder(assets));
	}
	fs::file_system system;
	std::string assets;
};

TEST_F(program_assets, lowest_root_for_assets_paths) {
	using v = std::vector<std::string>;
	auto const root = fs::root_folder(system);
	auto const shaders = fs::subfolder(fs::subfolder(root, "assets"), "shaders");
	auto text_of = [](std::optional<fs::file> const& f) {
		return f ? std::string(f->contents().data, size_t(f->contents().file_size)) : std::string("(none)");
	};
	EXPECT_EQ(text_of(fs::open_file(shaders, "ui.glsl")), "mod ui") << "a mod's own assets/ wins";
	EXPECT_EQ(text_of(fs::open_file(shaders, "map.glsl")), "program map");
	EXPECT_EQ(text_of(fs::open_file(root, "assets/shaders/map.glsl")), "program map") << "a name holding the folder";
	EXPECT_EQ(text_of(fs::open_file(root, "ASSETS\\trigger_yes.dds")), "program yes");
	EXPECT_EQ(text_of(fs::open_file(fs::subfolder(root, "common"), "goods.txt")), "mod goods");
	// Only paths in "assets" reach the folder, and nothing climbs out of it.
	EXPECT_EQ(text_of(fs::open_file(root, "assetsx/trigger_yes.dds")), "(none)");
	EXPECT_EQ(text_of(fs::open_file(root, "assets/../common/goods.txt")), "(none)");
	EXPECT_EQ(text_of(fs::open_file(root, "assets/../../program/common/goods.txt")), "(none)");

	auto const found = fs::find_file(shaders, "map.glsl");
	ASSERT_TRUE(found.has_value());
	EXPECT_EQ(found->path(), assets + "/shaders/map.glsl");
	v names;
	for(auto const& f : fs::list_files(shaders, ".glsl"))
		names.push_back(f.name() + "=" + f.path());
	EXPECT_EQ(names, (v{ "map.glsl=" + assets + "/shaders/map.glsl", "ui.glsl=./mod/a/assets/shaders/ui.glsl" }));
	v folders;
	for(auto const& f : fs::list_folders(fs::subfolder(root, "assets")))
		folders.push_back(f.relative_path);
	EXPECT_EQ(folders, (v{ "\\assets\\common", "\\assets\\shaders", "\\assets\\sounds" }));
}

// The names of a folder looked for together give find_file's answer for each, whatever the roots,
// the ignored prefixes (one covering part of a file name), the folder's case or the name's.
TEST_F(program_assets, files_found_together_as_one_by_one) {
	std::vector<native_string> const names = { "goods.txt", "GOODS.TXT", "only_game.txt", "1836.txt", "extra.txt", "x.txt",
		"pops", "deep", "sub", "File.txt", "name.txt", "NAME.TXT", "missing.txt", "", ".", "..", "..\\outside.txt",
		"deep/x.txt", "deep\\x.txt", "assets", "ui.glsl", "map.glsl", "trigger_yes.dds", "shaders", "a.txt", "caf\xC3\xA9.txt",
		std::string("a\0.txt", 6) };
	char const* const roots[] = { ";.?", ";.;.\\mod\\a?", ";.;.\\mod\\a?.\\common\\;", ";.;.\\mod\\a?.\\common\\go;",
		";.;.\\mod\\a?.\\history\\pops\\;", ";.;.\\mod\\a?.\\history\\pops;", ";.;.\\mod\\a?;" };
	char const* const folders[] = { "", "common", "COMMON", "history\\pops", "history\\pops\\deep", "history", "list", "dup",
		"mixed\\case", "assets", "assets\\shaders", "ASSETS\\Shaders", "nowhere", ".." };
	size_t found_anywhere = 0;
	for(auto const* r : roots) {
		fs::file_system with_roots;
		ASSERT_TRUE(with_roots.roots_from_text(r)) << r;
		ASSERT_TRUE(with_roots.set_assets_folder(assets));
		for(auto const* name : folders) {
			fs::folder f = fs::root_folder(with_roots);
			if(*name)
				f = fs::subfolder(f, name);
			auto const together = fs::find_files(f, names);
			ASSERT_EQ(together.size(), names.size());
			for(size_t i = 0; i < names.size(); ++i) {
				bool const alone = fs::find_file(f, names[i]).has_value();
				EXPECT_EQ(together[i] != 0, alone) << "roots " << r << ", folder " << name << ", name " << names[i];
				found_anywhere += alone ? 1 : 0;
			}
		}
	}
	// The table finds something in most folders, hidden or not.
	EXPECT_GT(found_anywhere, 60u);
	// A folder given by path alone, outside any file system, is looked in as it is spelt.
	fs::folder const plain{ (tmp.path() / "game/list").string(), nullptr };
	EXPECT_EQ(fs::find_files(plain, std::vector<native_string>{ "a.txt", "A.TXT", "sub", "none.txt" }),
		(std::vector<uint8_t>{ 1, 0, 0, 0 }));
}

TEST_F(program_assets, kept_apart_from_the_roots_text) {
	EXPECT_EQ(system.roots_to_text(), ";.;.\\mod\\a?");
	fs::file_system copy = system;
	EXPECT_EQ(copy.assets_folder(), assets);
	// Roots read from a text (a scenario file, a host) leave the folder as it is.
	ASSERT_TRUE(system.roots_from_text(";.?"));
	EXPECT_EQ(system.assets_folder(), assets);
	fs::file_system from_file;
	ASSERT_TRUE(from_file.roots_from_utf16le(system.roots_to_utf16le()));
	EXPECT_EQ(from_file.assets_folder(), "");
	from_file.take_assets_folder_from(system);
	EXPECT_EQ(from_file.assets_folder(), assets);

	EXPECT_FALSE(system.set_assets_folder("relative/assets"));
	EXPECT_FALSE(system.set_assets_folder(assets + "\n"));
	EXPECT_EQ(system.assets_folder(), assets);
	EXPECT_TRUE(system.set_assets_folder(""));
	EXPECT_FALSE(fs::open_file(fs::root_folder(system), "assets/trigger_yes.dds").has_value());
}

TEST_F(program_assets, found_from_the_environment_then_the_build_tree) {
	// The test program's own setting (the build tree's assets) comes back at the end.
	struct env_guard {
		std::string kept = std::getenv("BRAMO_ASSETS_DIR") ? std::getenv("BRAMO_ASSETS_DIR") : "";
		~env_guard() {
			if(kept.empty())
				::unsetenv("BRAMO_ASSETS_DIR");
			else
				::setenv("BRAMO_ASSETS_DIR", kept.c_str(), 1);
		}
	} guard;
	ASSERT_EQ(::setenv("BRAMO_ASSETS_DIR", assets.c_str(), 1), 0);
	EXPECT_EQ(fs::find_program_assets_folder("/nowhere"), assets);
	// A relative setting is taken from the working folder, the game folder here.
	ASSERT_EQ(::setenv("BRAMO_ASSETS_DIR", "../program/assets", 1), 0);
	EXPECT_EQ(fs::find_program_assets_folder("/nowhere"), assets);
	// A setting that names no folder falls through to the last folder given (the test program has
	// no assets folder beside it, nor a share/bramo beside its folder).
	ASSERT_EQ(::setenv("BRAMO_ASSETS_DIR", (tmp.path() / "missing").c_str(), 1), 0);
	auto const build_tree = (tmp.path() / "program").string();
	EXPECT_EQ(fs::find_program_assets_folder(build_tree), build_tree);
	EXPECT_EQ(fs::find_program_assets_folder((tmp.path() / "none").string()), "");
}

TEST(file_order, digits_after_letters_no_case_folding) {
	EXPECT_TRUE(fs::file_name_less("a.txt", "10.txt"));
	EXPECT_TRUE(fs::file_name_less("10.txt", "9.txt"));
	EXPECT_TRUE(fs::file_name_less("ab.txt", "a1.txt"));
	EXPECT_TRUE(fs::file_name_less("B.txt", "a.txt"));
	EXPECT_TRUE(fs::file_name_less("_.txt", "0.txt"));
	EXPECT_TRUE(fs::file_name_less("a{", "aA")); // the values 123 to 132 take the places of the digits
	EXPECT_TRUE(fs::file_name_less("a", "a.txt"));
	EXPECT_FALSE(fs::file_name_less("a", "a"));
	EXPECT_TRUE(fs::folder_name_less("\\Alpha", "\\beta"));
	EXPECT_TRUE(fs::folder_name_less("\\a", "\\a\\b"));
	EXPECT_FALSE(fs::folder_name_less("\\B", "\\b"));
}

} // namespace

// Small files are read, large ones mapped: both give every byte, also after a move, and a file
// gone or turned into a folder gives nothing.
TEST(file_contents, read_and_mapped_files_give_every_byte) {
	test_support::temp_dir tmp;
	for(size_t size : { size_t(1), size_t(4095), (size_t(1) << 20) - 1, size_t(1) << 20, (size_t(3) << 20) + 7 }) {
		SCOPED_TRACE(size);
		std::string bytes(size, '\0');
		for(size_t i = 0; i < size; ++i)
			bytes[i] = char((i * 131 + i / 4096) & 0xFF);
		auto const path = tmp.write("f.bin", bytes);
		auto opened = fs::file::open_path(path.string(), true);
		ASSERT_TRUE(opened.has_value());
		fs::file moved(std::move(*opened));
		auto const c = moved.contents();
		ASSERT_EQ(size_t(c.file_size), size);
		EXPECT_EQ(std::string_view(c.data, size_t(c.file_size)), bytes);
	}
	EXPECT_FALSE(fs::file::open_path((tmp.path() / "missing.bin").string(), false).has_value());
	EXPECT_FALSE(fs::file::open_path(tmp.path().string(), false).has_value());
}

} // namespace file_system_test
