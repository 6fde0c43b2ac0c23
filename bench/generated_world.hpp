// The generated full-size world that the benchmarks share: made in a temporary folder, its text
// files read into memory, and sections compressed as the file writer compresses them.
#pragma once
#include <zstd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "worldgen/worldgen.hpp"

namespace bench {

// The world of seed 1 at full size (or the given scale), written into a new folder below /tmp named
// by the prefix.
inline std::filesystem::path generate_world(std::string const& prefix, double scale = 1.0) {
	std::string pattern = "/tmp/" + prefix + "_XXXXXX";
	if(!mkdtemp(pattern.data()))
		std::abort();
	std::filesystem::path folder = pattern;
	std::string error;
	if(!worldgen::generate(worldgen::options{ 1, scale }, folder, error)) {
		std::fprintf(stderr, "%s\n", error.c_str());
		std::abort();
	}
	return folder;
}

// The bytes of every file below the folder that the build lexes or splits into lines (all but the
// images), in path order.
inline std::vector<std::string> read_text_files(std::filesystem::path const& folder) {
	namespace fsys = std::filesystem;
	std::vector<fsys::path> paths;
	for(auto const& e : fsys::recursive_directory_iterator(folder))
		if(e.is_regular_file() && e.path().extension() != ".bmp" && e.path().extension() != ".dds")
			paths.push_back(e.path());
	std::sort(paths.begin(), paths.end());
	std::vector<std::string> out;
	for(auto const& p : paths) {
		std::string bytes(fsys::file_size(p), '\0');
		FILE* f = std::fopen(p.c_str(), "rb");
		if(!f || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
			std::abort();
		std::fclose(f);
		out.push_back(std::move(bytes));
	}
	return out;
}

// A section compressed by zstd alone, as the writer compresses: the default level, with a content
// checksum.
inline std::vector<uint8_t> compress_like_writer(std::vector<uint8_t> const& raw) {
	std::vector<uint8_t> out(ZSTD_compressBound(raw.size()));
	ZSTD_CCtx* c = ZSTD_createCCtx();
	ZSTD_CCtx_setParameter(c, ZSTD_c_compressionLevel, 0);
	ZSTD_CCtx_setParameter(c, ZSTD_c_checksumFlag, 1);
	auto const n = ZSTD_compress2(c, out.data(), out.size(), raw.data(), raw.size());
	ZSTD_freeCCtx(c);
	if(ZSTD_isError(n))
		std::abort();
	out.resize(n);
	return out;
}

} // namespace bench
