/*
 * Builds every generated art file in memory, paired with its name. The images are quantized to
 * indexed colour and encoded as BMP; the icon is encoded from its own images.
 */
#include "art_set.h"

#include "background.h"
#include "ball.h"
#include "bmp_writer.h"
#include "credit_strips.h"
#include "font_atlas.h"
#include "icon.h"

namespace artgen {

std::vector<ArtFile> MakeArtSet() {
    std::vector<ArtFile> files;
    files.push_back({"background.bmp", EncodeBmp(Quantize(MakeBackground()))});
    files.push_back({"font.bmp", EncodeBmp(Quantize(MakeFontAtlas()))});
    // Each credit strip gets its own file, named by its resource number.
    for (const CreditStrip& strip : CreditStrips())
        files.push_back({"credits-" + std::to_string(strip.resource) + ".bmp",
                         EncodeBmp(Quantize(MakeCreditStrip(strip)))});
    files.push_back({"ball.bmp", EncodeBmp(Quantize(MakeBall()))});
    files.push_back({"intro.ico", EncodeIco(MakeIconImages())});
    return files;
}

} // namespace artgen
