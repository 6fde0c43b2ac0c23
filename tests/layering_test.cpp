// The folders are libraries stacked in layers: a file includes only its own folder and the folders
// below it, and each library's CMake file names every library its files include.
#include "tests/support/libraries.hpp"
#include "tests/support/temp_dir.hpp"
#include "platform/file_system.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace layering_test {

namespace {

namespace fs = std::filesystem;

fs::path repository_root() {
	return fs::path(ENGINE_TEST_DATA_DIR).parent_path().parent_path();
}

std::string read_file(fs::path const& p) {
	std::ifstream in(p, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

// The layers, bottom to top: the repository's one list of the libraries, each a folder of the same name.
std::vector<std::string> const& layers() {
	static std::vector<std::string> const list = test_support::engine_libraries(repository_root());
	return list;
}

// Folders of sources that are no library of the engine: they may include any layer, and no library
// includes them (the program is built of the libraries alone).
constexpr std::array<std::string_view, 4> outside = { "tools", "tests", "bench", "fuzz" };

bool is_outside(std::string_view folder) {
	return std::find(outside.begin(), outside.end(), folder) != outside.end();
}

int layer_of(std::string_view folder) {
	auto const& list = layers();
	auto const it = std::find(list.begin(), list.end(), folder);
	return it == list.end() ? -1 : int(it - list.begin());
}

bool is_source(fs::path const& p) {
	auto const e = p.extension();
	return e == ".cpp" || e == ".hpp" || e == ".h" || e == ".inc";
}

std::string first_folder(std::string_view path) {
	auto const slash = path.find('/');
	return std::string(slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash));
}

// The libraries named after DEPS in the folder's engine_library call (empty when there is none).
std::set<std::string> declared_deps(fs::path const& cmake_file) {
	std::set<std::string> deps;
	std::string const text = read_file(cmake_file);
	auto const call = text.find("engine_library(");
	if(call == std::string::npos)
		return deps;
	auto const end = text.find(')', call);
	std::istringstream words(text.substr(call, end - call));
	std::string w;
	bool in_deps = false;
	while(words >> w) {
		if(w == "DEPS")
			in_deps = true;
		else if(w == "EXCLUDE" || w == "EXTRA_SOURCES")
			in_deps = false;
		else if(in_deps)
			deps.insert(w);
	}
	return deps;
}

// Every breach of the layering below `root`, one line each.
std::vector<std::string> layering_breaches(fs::path const& root) {
	std::vector<std::string> out;
	std::regex const include_line(R"(^\s*#\s*include\s+\"([^\"]+)\")");
	for(auto const& top : fs::directory_iterator(root)) {
		if(!top.is_directory())
			continue;
		std::string const folder = top.path().filename().string();
		int const own = layer_of(folder);
		if(own < 0)
			continue;
		std::set<std::string> included;
		for(auto const& entry : fs::recursive_directory_iterator(top.path())) {
			if(!entry.is_regular_file() || !is_source(entry.path()))
				continue;
			std::istringstream lines(read_file(entry.path()));
			std::string line;
			for(int number = 1; std::getline(lines, line); ++number) {
				std::smatch m;
				if(!std::regex_search(line, m, include_line))
					continue;
				std::string const target = first_folder(m[1].str());
				if(is_outside(target)) {
					out.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(number) + ": " +
						folder + " includes " + m[1].str() + " from outside the libraries");
					continue;
				}
				int const layer = layer_of(target);
				if(layer < 0 || target == folder)
					continue;
				included.insert(target);
				if(layer > own)
					out.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(number) + ": " +
						folder + " includes " + m[1].str() + " from the layer above it");
			}
		}
		auto const cmake = top.path() / "CMakeLists.txt";
		if(!fs::exists(cmake))
			continue;
		auto const deps = declared_deps(cmake);
		for(auto const& lib : included)
			if(!deps.contains(lib))
				out.push_back(fs::relative(cmake, root).string() + ": " + folder + " includes " + lib +
					" without naming it in DEPS");
	}
	std::sort(out.begin(), out.end());
	return out;
}

// Folders at the top of the tree that hold sources but have no place in the layers.
std::vector<std::string> unplaced_folders(fs::path const& root) {
	std::vector<std::string> out;
	for(auto const& top : fs::directory_iterator(root)) {
		std::string const name = top.path().filename().string();
		if(!top.is_directory() || name.starts_with(".") || name.starts_with("build") || layer_of(name) >= 0 || is_outside(name))
			continue;
		for(auto const& entry : fs::recursive_directory_iterator(top.path()))
			if(entry.is_regular_file() && is_source(entry.path())) {
				out.push_back(name);
				break;
			}
	}
	std::sort(out.begin(), out.end());
	return out;
}

// Folders of tests/ that stand for no source folder (fixtures, shared helpers, misuses that must not
// compile) are listed; every other one mirrors a folder of the sources.
std::vector<std::string> unmirrored_test_folders(fs::path const& root) {
	constexpr std::array<std::string_view, 3> own = { "data", "support", "core/compile_fail" };
	std::vector<std::string> out;
	auto const tests = root / "tests";
	for(auto it = fs::recursive_directory_iterator(tests); it != fs::recursive_directory_iterator(); ++it) {
		if(!it->is_directory())
			continue;
		std::string const rel = fs::relative(it->path(), tests).generic_string();
		if(std::find(own.begin(), own.end(), rel) != own.end()) {
			it.disable_recursion_pending();
			continue;
		}
		bool holds_files = false;
		for(auto const& entry : fs::directory_iterator(it->path()))
			holds_files |= entry.is_regular_file();
		if(holds_files && !fs::is_directory(root / rel))
			out.push_back(rel);
	}
	std::sort(out.begin(), out.end());
	return out;
}

// Test files are compiled several to a translation unit: each keeps its code in a namespace of its
// own, named after the file and closed at its end, so that no two files share a name. Lists the
// files that do not, and the names two files take.
std::vector<std::string> unenclosed_test_files(fs::path const& root) {
	auto const tests = root / "tests";
	std::vector<std::string> files;
	for(auto const& entry : fs::recursive_directory_iterator(tests)) {
		if(entry.is_regular_file() && entry.path().filename().string().ends_with("_test.cpp"))
			files.push_back(fs::relative(entry.path(), tests).generic_string());
	}
	std::sort(files.begin(), files.end());
	std::vector<std::string> out;
	std::set<std::string> names;
	for(auto const& rel : files) {
		std::string const file = fs::path(rel).filename().string();
		std::string const stem = file.substr(0, file.size() - 4);
		std::string text = read_file(tests / rel);
		// The first line "namespace <name> {" whose name ends with the file's name.
		std::string name;
		std::istringstream lines(text);
		for(std::string line; name.empty() && std::getline(lines, line);) {
			if(line.starts_with("namespace ") && line.ends_with(" {")) {
				auto const candidate = line.substr(10, line.size() - 12);
				if(candidate.ends_with(stem) && candidate.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos)
					name = candidate;
			}
		}
		while(!text.empty() && text.back() == '\n')
			text.pop_back();
		std::string const closing = "\n} // namespace " + name;
		if(name.empty() || !text.ends_with(closing))
			out.push_back(rel + ": not enclosed in a namespace named after the file");
		else if(!names.insert(name).second)
			out.push_back(rel + ": namespace " + name + " is taken by another test file");
	}
	return out;
}

// The interface's folders, bottom to top: a file of gui/ includes its own folder and those below.
constexpr std::array<std::string_view, 6> gui_layers = { "framework", "elements", "templates", "values", "frame",
	"windows" };

int gui_layer_of(std::string_view path) {
	if(!path.starts_with("gui/"))
		return -1;
	path.remove_prefix(4);
	auto const slash = path.find('/');
	if(slash == std::string_view::npos)
		return int(gui_layers.size()); // a file at gui's top has no place
	auto const it = std::find(gui_layers.begin(), gui_layers.end(), path.substr(0, slash));
	return it == gui_layers.end() ? int(gui_layers.size()) : int(it - gui_layers.begin());
}

// Every include inside gui/ that runs up its folders, and every source outside them.
std::vector<std::string> gui_breaches(fs::path const& root) {
	std::vector<std::string> out;
	if(!fs::is_directory(root / "gui"))
		return out;
	std::regex const include_line(R"(^\s*#\s*include\s+\"(gui/[^\"]+)\")");
	for(auto const& entry : fs::recursive_directory_iterator(root / "gui")) {
		if(!entry.is_regular_file() || !is_source(entry.path()))
			continue;
		std::string const rel = fs::relative(entry.path(), root).generic_string();
		int const own = gui_layer_of(rel);
		if(own == int(gui_layers.size())) {
			out.push_back(rel + ": outside the interface's folders");
			continue;
		}
		std::istringstream lines(read_file(entry.path()));
		std::string line;
		for(int number = 1; std::getline(lines, line); ++number) {
			std::smatch m;
			if(std::regex_search(line, m, include_line) && gui_layer_of(m[1].str()) > own)
				out.push_back(rel + ":" + std::to_string(number) + ": includes " + m[1].str() + " from a folder above it");
		}
	}
	std::sort(out.begin(), out.end());
	return out;
}

// A place in the layers: the folder's layer, then, inside gui/, the interface folder's.
int floor_of(std::string_view path) {
	int const layer = layer_of(first_folder(path));
	if(layer < 0)
		return -1;
	int const inner = path.starts_with("gui/") ? gui_layer_of(path) : 0;
	return layer * 16 + inner;
}

std::string floor_name(std::string_view path) {
	std::string name = first_folder(path);
	if(name == "gui") {
		auto const rest = path.substr(4);
		auto const slash = rest.find('/');
		if(slash != std::string_view::npos)
			name += "/" + std::string(rest.substr(0, slash));
	}
	return name;
}

// A free function named at namespace scope: its name and whether the line ends a definition (a body
// follows) or a declaration.
struct named_function {
	std::string name;
	bool defined = false;
	bool qualified = false; // a member's or another namespace's (ns::name)
	int line = 0;
};

// The functions a file declares or defines at column 0 (this code base does not indent namespace
// bodies), a qualified name marked. Macros and their rows (upper case names, #define lines),
// variables and types are left out; a header may run over several lines.
std::vector<named_function> free_functions_of(std::string const& text) {
	constexpr std::array<std::string_view, 9> not_functions = { "namespace", "class", "struct", "enum", "union",
		"using", "typedef", "static_assert", "extern" };
	std::vector<named_function> out;
	std::istringstream lines(text);
	std::string line;
	std::string header;
	int start = 0;
	auto const strip = [](std::string& l) {
		auto const comment = l.find("//");
		if(comment != std::string::npos)
			l.resize(comment);
	};
	for(int number = 1; std::getline(lines, line); ++number) {
		strip(line);
		if(header.empty()) {
			// Access labels stand at column 0 inside a class: the members below them are no free functions.
			if(line.empty() || !(std::isalpha(static_cast<unsigned char>(line[0])) || line[0] == '_') ||
					line.starts_with("public:") || line.starts_with("protected:") || line.starts_with("private:"))
				continue;
			start = number;
		}
		header += line + " ";
		auto const end = header.find_first_of(";{");
		if(end == std::string::npos) {
			if(number - start > 8)
				header.clear();
			continue;
		}
		std::string const h = header.substr(0, end);
		bool const defined = header[end] == '{';
		header.clear();
		auto const open = h.find('(');
		if(open == std::string::npos || h.substr(0, open).find('=') != std::string::npos)
			continue;
		size_t name_end = open;
		while(name_end > 0 && h[name_end - 1] == ' ')
			--name_end;
		size_t name_start = name_end;
		while(name_start > 0 && (std::isalnum(static_cast<unsigned char>(h[name_start - 1])) || h[name_start - 1] == '_'))
			--name_start;
		std::string const name = h.substr(name_start, name_end - name_start);
		if(name.empty() || name_start == 0 || std::isdigit(static_cast<unsigned char>(name[0])) ||
				std::none_of(name.begin(), name.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); }))
			continue;
		std::string_view const first_word = std::string_view(h).substr(0, h.find_first_of(" <("));
		if(std::find(not_functions.begin(), not_functions.end(), first_word) != not_functions.end())
			continue;
		out.push_back({ name, defined, name_start >= 2 && h[name_start - 1] == ':', start });
	}
	return out;
}

// "file:line: declares f, defined in floor" for every declaration of a free function that only a
// floor above the declaring file's defines: a call running up the layers that the includes hide.
// None is let through: a framework that needs a maker from above is handed it.
std::vector<std::string> upward_declarations(fs::path const& root) {
	struct declaration {
		std::string file;
		int floor;
		named_function f;
	};
	std::map<std::string, std::map<int, std::string>> defined_in; // name -> floor -> floor's name
	std::map<std::string, int> lowest_definition; // qualified definitions included
	std::vector<declaration> declarations;
	for(auto const& folder : layers()) {
		if(!fs::is_directory(root / folder))
			continue;
		for(auto const& entry : fs::recursive_directory_iterator(root / folder)) {
			if(!entry.is_regular_file() || !is_source(entry.path()))
				continue;
			std::string const rel = fs::relative(entry.path(), root).generic_string();
			int const floor = floor_of(rel);
			for(auto& f : free_functions_of(read_file(entry.path()))) {
				if(f.defined) {
					auto const [lowest, added] = lowest_definition.try_emplace(f.name, floor);
					lowest->second = std::min(lowest->second, floor);
					if(!f.qualified)
						defined_in[f.name].emplace(floor, floor_name(rel));
				} else if(!f.qualified) {
					declarations.push_back({ rel, floor, std::move(f) });
				}
			}
		}
	}
	std::vector<std::string> out;
	for(auto const& d : declarations) {
		auto const it = defined_in.find(d.f.name);
		// A name that the declaring floor or one below it defines (in any namespace or class) may be that one.
		if(it == defined_in.end() || lowest_definition.at(d.f.name) <= d.floor)
			continue;
		out.push_back(d.file + ":" + std::to_string(d.f.line) + ": declares " + d.f.name + ", defined in " +
			it->second.begin()->second);
	}
	std::sort(out.begin(), out.end());
	return out;
}

// The map's display record (GL names, uniforms, models, the camera) and the folders of the rules,
// the builder and the files, which read the world's map record instead and must not reach it.
constexpr std::string_view display_record_header = "core/map_state.hpp";
constexpr std::array<std::string_view, 6> folders_without_display = { "queries", "serialization", "gamerules",
	"scenario", "commands", "simulation" };

// The files of the folders whose include lines reach the header, directly or through other files of
// the tree (include names are read from the tree's root, then from the including file's folder).
std::vector<std::string> files_reaching(fs::path const& root, std::span<std::string_view const> folders,
		std::string_view header) {
	std::regex const include_line(R"(^\s*#\s*include\s+\"([^\"]+)\")");
	// Each file's includes that name files of the tree, read once.
	std::map<std::string, std::vector<std::string>> includes;
	auto includes_of = [&](std::string const& file) -> std::vector<std::string> const& {
		auto const [it, added] = includes.try_emplace(file);
		if(added) {
			std::istringstream lines(read_file(root / file));
			for(std::string line; std::getline(lines, line);) {
				std::smatch m;
				if(!std::regex_search(line, m, include_line))
					continue;
				std::string name = m[1].str();
				if(!fs::exists(root / name))
					name = (fs::path(file).parent_path() / name).lexically_normal().generic_string();
				if(fs::exists(root / name))
					it->second.push_back(name);
			}
		}
		return it->second;
	};
	std::vector<std::string> out;
	for(auto folder : folders) {
		if(!fs::is_directory(root / folder))
			continue;
		for(auto const& entry : fs::recursive_directory_iterator(root / folder)) {
			if(!entry.is_regular_file() || !is_source(entry.path()))
				continue;
			std::string const start = fs::relative(entry.path(), root).generic_string();
			std::set<std::string> seen{ start };
			std::vector<std::string> walk{ start };
			bool found = false;
			while(!found && !walk.empty()) {
				auto const file = std::move(walk.back());
				walk.pop_back();
				for(auto const& next : includes_of(file)) {
					found |= next == header;
					if(seen.insert(next).second)
						walk.push_back(next);
				}
			}
			if(found)
				out.push_back(start);
		}
	}
	std::sort(out.begin(), out.end());
	return out;
}

// GL is called from the renderer, the map view and the platform's context only: every other library
// asks one of them.
constexpr std::array<std::string_view, 3> gl_folders = { "platform", "graphics", "mapview" };

// "file:line: call" for every GL function call of a library outside gl_folders (comments skipped).
std::vector<std::string> gl_calls_outside(fs::path const& root) {
	std::regex const gl_call(R"(\bgl[A-Z]\w*\s*\()");
	std::vector<std::string> out;
	for(auto const& folder : layers()) {
		if(std::find(gl_folders.begin(), gl_folders.end(), folder) != gl_folders.end() ||
				!fs::is_directory(root / folder))
			continue;
		for(auto const& entry : fs::recursive_directory_iterator(root / folder)) {
			if(!entry.is_regular_file() || !is_source(entry.path()))
				continue;
			std::istringstream lines(read_file(entry.path()));
			std::string line;
			for(int number = 1; std::getline(lines, line); ++number) {
				auto const comment = line.find("//");
				if(comment != std::string::npos)
					line.resize(comment);
				std::smatch m;
				if(std::regex_search(line, m, gl_call))
					out.push_back(fs::relative(entry.path(), root).generic_string() + ":" + std::to_string(number) +
						": " + m[0].str());
			}
		}
	}
	std::sort(out.begin(), out.end());
	return out;
}

TEST(layering, rules_builder_and_files_do_not_reach_the_maps_display_record) {
	EXPECT_EQ(files_reaching(repository_root(), folders_without_display, display_record_header),
		std::vector<std::string>{});
}

TEST(layering, the_reach_check_follows_include_chains_through_other_folders) {
	test_support::temp_dir const tree;
	tree.write("core/map_state.hpp", "#pragma once\n");
	tree.write("core/world_map.hpp", "#pragma once\n");
	tree.write("map/borders.hpp", "#include \"core/map_state.hpp\"\n");
	tree.write("map/clean.hpp", "#include \"core/world_map.hpp\"\n");
	tree.write("scenario/a.cpp", "#include \"map/borders.hpp\"\n");
	tree.write("scenario/b.cpp", "#include \"map/clean.hpp\"\n#include <vector>\n");
	tree.write("scenario/deep/c.cpp", "#include \"local.hpp\"\n");
	tree.write("scenario/deep/local.hpp", "#include \"scenario/deep/c.cpp\"\n#include \"../../core/map_state.hpp\"\n");
	tree.write("gamerules/d.cpp", "// #include \"core/map_state.hpp\" is only named here\n#include \"missing.hpp\"\n");
	std::vector<std::string> const expected = { "scenario/a.cpp", "scenario/deep/c.cpp", "scenario/deep/local.hpp" };
	EXPECT_EQ(files_reaching(tree.path(), folders_without_display, display_record_header), expected);
}

TEST(layering, gl_calls_stay_in_the_renderer_the_map_view_and_the_platform) {
	EXPECT_EQ(gl_calls_outside(repository_root()), std::vector<std::string>{});
}

TEST(layering, the_gl_check_finds_calls_outside_and_leaves_glm_comments_and_gl_folders_alone) {
	test_support::temp_dir const tree;
	tree.write("gui/frame.cpp", "void f() {\n\tglm::vec2 v;\n\t// glClear(0) was here\n\tglDisable (GL_BLEND);\n}\n");
	tree.write("engine/start.cpp", "int x = glGetError();\n");
	tree.write("graphics/renderer.cpp", "void g() { glClear(0); }\n");
	tree.write("mapview/pass.cpp", "void h() { glDrawArrays(0, 0, 3); }\n");
	tree.write("tests/probe.cpp", "void t() { glReadPixels(0); }\n");
	std::vector<std::string> const expected = { "engine/start.cpp:1: glGetError(", "gui/frame.cpp:4: glDisable (" };
	EXPECT_EQ(gl_calls_outside(tree.path()), expected);
}

// Each listed library whose folder lacks a CMake file making a library of its name, one line each.
std::vector<std::string> unbuilt_libraries(fs::path const& root, std::vector<std::string> const& libraries) {
	std::vector<std::string> out;
	for(auto const& name : libraries) {
		std::string const cmake = read_file(root / name / "CMakeLists.txt");
		if(cmake.find("engine_library(" + name + " ") == std::string::npos &&
				cmake.find("engine_library(" + name + ")") == std::string::npos)
			out.push_back(name);
	}
	return out;
}

TEST(layering, the_list_of_libraries_names_each_library_once_and_each_folder_builds_it) {
	auto const& list = layers();
	ASSERT_FALSE(list.empty());
	EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size());
	EXPECT_EQ(unbuilt_libraries(repository_root(), list), std::vector<std::string>{});

	EXPECT_EQ(test_support::libraries_of("# bottom first\ncore\n\n  \nparsing  \n#gui\nengine"),
		(std::vector<std::string>{ "core", "parsing", "engine" }));
	test_support::temp_dir const tree;
	tree.write("core/CMakeLists.txt", "engine_library(core DEPS platform)\n");
	tree.write("map/CMakeLists.txt", "engine_library(mapview DEPS core)\n");
	tree.write("text/CMakeLists.txt", "engine_library(text)\n");
	EXPECT_EQ(unbuilt_libraries(tree.path(), { "core", "map", "text", "queries" }),
		(std::vector<std::string>{ "map", "queries" }));
}

TEST(layering, no_library_includes_a_layer_above_it_and_each_names_what_it_includes) {
	auto const breaches = layering_breaches(repository_root());
	std::string all;
	for(auto const& b : breaches)
		all += b + "\n";
	EXPECT_TRUE(breaches.empty()) << all;
	EXPECT_EQ(gui_breaches(repository_root()), std::vector<std::string>{});
	EXPECT_EQ(upward_declarations(repository_root()), std::vector<std::string>{});
	EXPECT_TRUE(unplaced_folders(repository_root()).empty());
	EXPECT_EQ(unmirrored_test_folders(repository_root()), std::vector<std::string>{});
	EXPECT_EQ(unenclosed_test_files(repository_root()), std::vector<std::string>{});
}

TEST(layering, the_check_finds_an_upward_include_an_undeclared_library_and_an_unplaced_folder) {
	test_support::temp_dir const tree;
	tree.write("core/CMakeLists.txt", "engine_library(core DEPS platform)\n");
	tree.write("core/a.hpp", "#include \"platform/x.hpp\"\n#include <vector>\n#include \"core/b.hpp\"\n");
	tree.write("core/deep/b.cpp", "// fine\n#include \"gamerules/rule.hpp\"\n");
	tree.write("gamerules/CMakeLists.txt", "engine_library(gamerules DEPS\n  core platform EXCLUDE x.cpp)\n");
	tree.write("gamerules/rule.cpp", "#include \"core/a.hpp\"\n#include \"script/s.hpp\"\n#include \"tools/t.hpp\"\n");
	tree.write("stray/s.cpp", "int x;\n");
	tree.write("tools/t.cpp", "#include \"engine/e.hpp\"\n#include \"worldgen/worldgen.hpp\"\n");
	// The world generator sits above the platform and below everything that plays a world.
	tree.write("worldgen/CMakeLists.txt", "engine_library(worldgen DEPS platform)\n");
	tree.write("worldgen/world.cpp", "#include \"platform/p.hpp\"\n#include \"worldgen/world.hpp\"\n#include \"core/state.hpp\"\n");
	tree.write("engine/CMakeLists.txt", "engine_library(engine DEPS core worldgen platform)\n");
	tree.write("engine/default_world.cpp", "#include \"worldgen/worldgen.hpp\"\n#include \"tests/support/t.hpp\"\n");
	std::vector<std::string> const expected = {
		"core/CMakeLists.txt: core includes gamerules without naming it in DEPS",
		"core/deep/b.cpp:2: core includes gamerules/rule.hpp from the layer above it",
		"engine/default_world.cpp:2: engine includes tests/support/t.hpp from outside the libraries",
		"gamerules/CMakeLists.txt: gamerules includes script without naming it in DEPS",
		"gamerules/rule.cpp:3: gamerules includes tools/t.hpp from outside the libraries",
		"worldgen/CMakeLists.txt: worldgen includes core without naming it in DEPS",
		"worldgen/world.cpp:3: worldgen includes core/state.hpp from the layer above it",
	};
	EXPECT_EQ(layering_breaches(tree.path()), expected);
	EXPECT_EQ(unplaced_folders(tree.path()), std::vector<std::string>{ "stray" });
}

TEST(layering, the_check_finds_a_declaration_of_a_function_that_only_a_floor_above_defines) {
	test_support::temp_dir const tree;
	tree.write("gui/windows/events/e.cpp", "namespace ui {\nbool open_pending(sys::state& s, int e) {\n\treturn e > 0;\n}\n"
		"void show_reports(sys::state& s,\n\tint n) {\n}\nvoid shared(int) { }\nvoid thing::hidden(int) { }\n}\n");
	tree.write("gui/frame/updates.cpp", "namespace ui {\n// bool open_pending(sys::state& s, int e);\n"
		"bool open_pending(sys::state& s, int e);\nvoid show_reports(\n\tsys::state& s, int n);\n"
		"void shared(int);\nvoid hidden(int);\nvoid local(int);\nvoid local(int) { }\n"
		"#define ROW(maker) void maker(int);\nROW(open_pending)\nstruct x {\n\tvoid show_reports(int);\n};\n}\n");
	tree.write("gui/frame/shared.cpp", "void shared(int) { }\n");
	tree.write("gui/windows/x/w.cpp", "void local(int);\nvoid store_rows(int);\n");
	tree.write("core/a.hpp", "#pragma once\nvoid store_rows(int);\nint helper(int);\n");
	tree.write("serialization/rows.cpp", "void store_rows(int v) {\n}\n");
	tree.write("tests/t.cpp", "void open_pending(int);\n");
	std::vector<std::string> const expected = {
		"core/a.hpp:2: declares store_rows, defined in serialization",
		"gui/frame/updates.cpp:3: declares open_pending, defined in gui/windows",
		"gui/frame/updates.cpp:4: declares show_reports, defined in gui/windows",
	};
	EXPECT_EQ(upward_declarations(tree.path()), expected);
}

TEST(layering, the_check_finds_an_include_up_the_interface_folders) {
	test_support::temp_dir const tree;
	tree.write("gui/framework/a.hpp", "#include \"gui/framework/b.hpp\"\n#include \"core/state.hpp\"\n");
	tree.write("gui/elements/button.cpp", "#include \"gui/framework/a.hpp\"\n#include \"gui/frame/scenes.hpp\"\n");
	tree.write("gui/templates/list.hpp", "#include \"gui/elements/button.hpp\"\n#include \"gui/values/nation.hpp\"\n");
	tree.write("gui/windows/x/w.cpp", "#include \"gui/frame/scenes.hpp\"\n#include \"gui/windows/y/v.hpp\"\n");
	tree.write("gui/loose.cpp", "int x;\n");
	std::vector<std::string> const expected = {
		"gui/elements/button.cpp:2: includes gui/frame/scenes.hpp from a folder above it",
		"gui/loose.cpp: outside the interface's folders",
		"gui/templates/list.hpp:2: includes gui/values/nation.hpp from a folder above it",
	};
	EXPECT_EQ(gui_breaches(tree.path()), expected);
}

TEST(layering, the_check_finds_test_files_outside_a_namespace_of_their_own) {
	test_support::temp_dir const tree;
	tree.write("tests/a/one_test.cpp", "#include <x>\nnamespace one_test {\nTEST(a, b) {}\n} // namespace one_test\n");
	tree.write("tests/a/b/one_test.cpp", "namespace one_test {\n} // namespace one_test\n");
	tree.write("tests/a/two_test.cpp", "namespace {\n} // namespace\n");
	tree.write("tests/a/three_test.cpp", "namespace three_test {\n}\nint after;\n");
	tree.write("tests/a/helper.cpp", "int x;\n");
	std::vector<std::string> const unenclosed = {
		"a/one_test.cpp: namespace one_test is taken by another test file",
		"a/three_test.cpp: not enclosed in a namespace named after the file",
		"a/two_test.cpp: not enclosed in a namespace named after the file",
	};
	EXPECT_EQ(unenclosed_test_files(tree.path()), unenclosed);
}

} // namespace

} // namespace layering_test
