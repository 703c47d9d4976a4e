#!/bin/sh
# Makes the seed corpora of the fuzz targets from the shipped data of a built game folder, so that
# none is kept in the repository: every texture, config.txt, both language files, and every map
# and fixture (each as a compressed block and, for the scene readers, as its text as well).
#
# make_seeds.sh GAME_FOLDER CORPUS_FOLDER SEED_TOOL
# SEED_TOOL is fuzz_seeds from the fuzz build; it writes the map seeds.
set -eu
game=$1
out=$2
tool=$3
for target in tga config language scene run; do
    mkdir -p "$out/$target"
done
for texture in "$game"/data/*.tga; do
    cp "$texture" "$out/tga/$(basename "$texture")"
done
cp "$game/config.txt" "$out/config/config.txt"
for language in "$game"/lang_*.txt; do
    cp "$language" "$out/language/$(basename "$language")"
done
"$tool" "$out" "$game"/maps/*.kdm "$game"/maps/fixtures/*.kdm
