#pragma once
// Each generator file registers itself with ASSET_GENERATOR(name, fn); main runs them
// all, in name order, with the output folder.

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// Writes its files under out_dir (which ends in '/'). Returns false on failure.
using GeneratorFn = std::function<bool(const std::string& out_dir)>;

struct Generator {
  std::string name;
  GeneratorFn fn;
};

std::vector<Generator>& generators();

struct Registrar {
  Registrar(const char* name, GeneratorFn fn) { generators().push_back({name, std::move(fn)}); }
};

}  // namespace assetgen

#define ASSET_GENERATOR(name, fn) static ::assetgen::Registrar assetgen_registrar_##name(#name, fn)
