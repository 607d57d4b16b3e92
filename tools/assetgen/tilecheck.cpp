// SPDX-License-Identifier: GPL-3.0-or-later
// tilecheck: reads a theme's tile strip as the game loads it and measures
// how far apart the ten brick kinds look: CIEDE2000 between the tiles'
// average colours, for normal vision and with deuteranopia and protanopia
// simulated. A pair closer than the limits is a pair a player confuses.
//
//   tilecheck [--normal MIN] [--cvd MIN] [--quiet] TILES.png...
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

// Decoded pixels stored row after row with no padding, three bytes each; w and h stay 0 until a
// read succeeds.
struct Rgb8 {
  int w = 0, h = 0;
  std::vector<unsigned char> px;  // 3 bytes a pixel
};

// Decodes any PNG through libpng's simplified API and asks for 8-bit RGB, so tileAverage can index
// three bytes a pixel whatever the file's own format. Returns false if the file cannot be opened
// or decoded.
bool readPng(const std::string& path, Rgb8& out) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  img.format = PNG_FORMAT_RGB;
  out.w = int(img.width);
  out.h = int(img.height);
  // With the RGB format set just above, the buffer size is width times height times three, and a
  // stride of 0 below means rows are packed.
  out.px.assign(PNG_IMAGE_SIZE(img), 0);
  if (!png_image_finish_read(&img, nullptr, out.px.data(), 0, nullptr)) {
    png_image_free(&img);
    return false;
  }
  return true;
}

double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Multiplies a row-major matrix by a column vector. It is used both for the vision simulation and
// for the RGB-to-XYZ step.
Vec3 apply(const Mat3& m, const Vec3& v) {
  Vec3 r{};
  for (int i = 0; i < 3; i++) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  return r;
}

// Dichromat simulation in linear RGB (Machado, Oliveira and Fernandes 2009,
// full severity).
const Mat3 kIdentity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Both matrices act on each tile's averaged linear colour before it goes to Lab. Their negative
// entries can push channels outside 0..1.
const Mat3 kDeutan = {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
const Mat3 kProtan = {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};

Vec3 linearToLab(Vec3 l) {
  // The clamp keeps the simulated colours inside the RGB cube before conversion.
  for (double& c : l) c = std::clamp(c, 0.0, 1.0);
  const Mat3 toXyz = {{{0.4124564, 0.3575761, 0.1804375}, {0.2126729, 0.7151522, 0.0721750}, {0.0193339, 0.1191920, 0.9503041}}};
  Vec3 xyz = apply(toXyz, l);
  const Vec3 white = {0.95047, 1.0, 1.08883};
  // Cube root above the small threshold and a straight line below it, so very dark values keep a
  // finite slope. Linear white (1, 1, 1) comes out near L 100, a 0, b 0.
  auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116; };
  double fx = f(xyz[0] / white[0]), fy = f(xyz[1] / white[1]), fz = f(xyz[2] / white[2]);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// CIEDE2000 works with hues in degrees, while the std trig functions take radians.
double deg(double r) { return r * 180.0 / M_PI; }
double rad(double d) { return d * M_PI / 180.0; }

double ciede2000(const Vec3& a, const Vec3& b) {
  double c1 = std::hypot(a[1], a[2]), c2 = std::hypot(b[1], b[2]);
  double cm = (c1 + c2) / 2;
  // g stretches the a axis for greyish colours: it is 0.5 at mean chroma 0 and falls toward 0 as
  // chroma grows well past 25.
  double g = 0.5 * (1 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
  double a1 = (1 + g) * a[1], a2 = (1 + g) * b[1];
  double c1p = std::hypot(a1, a[2]), c2p = std::hypot(a2, b[2]);
  auto hue = [](double x, double y) {
    // A grey has no hue, so it gets 0. The checks on c1p * c2p below then drop the hue difference
    // and take a plain sum for the mean hue.
    if (x == 0 && y == 0) return 0.0;
    double h = deg(std::atan2(y, x));
    return h < 0 ? h + 360 : h;
  };
  double h1 = hue(a1, a[2]), h2 = hue(a2, b[2]);
  double dL = b[0] - a[0], dC = c2p - c1p;
  double dh = 0;
  if (c1p * c2p != 0) {
    dh = h2 - h1;
    // Wraps the difference into -180..180, so hues 350 and 10 differ by 20 rather than -340.
    if (dh > 180) dh -= 360;
    else if (dh < -180) dh += 360;
  }
  double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
  double lm = (a[0] + b[0]) / 2, cmp = (c1p + c2p) / 2;
  double hm = h1 + h2;
  if (c1p * c2p != 0) {
    // Takes the mean the short way round the circle: 350 and 10 give 0, not 180.
    if (std::fabs(h1 - h2) <= 180) hm = (h1 + h2) / 2;
    else hm = (h1 + h2 < 360) ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
  }
  double t = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm)) + 0.32 * std::cos(rad(3 * hm + 6)) -
             0.20 * std::cos(rad(4 * hm - 63));
  double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
  double rc = 2 * std::sqrt(std::pow(cmp, 7) / (std::pow(cmp, 7) + std::pow(25.0, 7)));
  double sl = 1 + 0.015 * std::pow(lm - 50, 2) / std::sqrt(20 + std::pow(lm - 50, 2));
  double sc = 1 + 0.045 * cmp, sh = 1 + 0.015 * cmp * t;
  double rt = -std::sin(rad(2 * dTheta)) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

// The average colour of brick tile k in linear light; the transparent cyan
// is not part of the brick.
Vec3 tileAverage(const Rgb8& strip, int k) {
  Vec3 sum{};
  int n = 0;
  // Tile k takes columns 20k to 20k+19 of the top 20 rows. The bounds checks keep reads inside a
  // narrow strip.
  for (int y = 0; y < 20 && y < strip.h; y++)
    for (int x = 20 * k; x < 20 * k + 20 && x < strip.w; x++) {
      const unsigned char* p = &strip.px[(size_t(y) * strip.w + x) * 3];
      // Exact (0, 255, 255) is the key colour and is skipped.
      if (p[0] == 0 && p[1] == 255 && p[2] == 255) continue;
      for (int c = 0; c < 3; c++) sum[c] += toLinear(p[c] / 255.0);
      n++;
    }
  // An all-key tile averages to black instead of dividing by zero.
  if (n > 0)
    for (double& c : sum) c /= n;
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  double minNormal = 15, minCvd = 10;
  bool quiet = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    // An option given as the last argument has no value after it, so it falls through and is taken
    // as a file name. atof turns text that is not a number into 0, a limit that flags no pair.
    if (a == "--normal" && i + 1 < argc) minNormal = std::atof(argv[++i]);
    else if (a == "--cvd" && i + 1 < argc) minCvd = std::atof(argv[++i]);
    else if (a == "--quiet") quiet = true;
    else files.push_back(a);
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: tilecheck [--normal MIN] [--cvd MIN] [--quiet] TILES.png...\n");
    // Exits with 2 on bad usage, 1 if any check fails, and 0 otherwise.
    return 2;
  }
  struct Mode { const char* name; const Mat3* m; double min; };
  const Mode modes[3] = {{"normal", &kIdentity, minNormal}, {"deuteranopia", &kDeutan, minCvd}, {"protanopia", &kProtan, minCvd}};
  int failures = 0;
  for (const std::string& f : files) {
    Rgb8 strip;
    // A file must be at least 200 x 20 to hold ten tiles. An unreadable file counts as one
    // failure, and the remaining files are still checked.
    if (!readPng(f, strip) || strip.w < 200 || strip.h < 20) {
      std::printf("%s: cannot read a tile strip\n", f.c_str());
      failures++;
      continue;
    }
    std::printf("%s\n", f.c_str());
    for (const Mode& m : modes) {
      std::array<Vec3, 10> lab;
      for (int k = 0; k < 10; k++) lab[k] = linearToLab(apply(*m.m, tileAverage(strip, k)));
      double lowest = 1e9;
      int under = 0, la = 0, lb = 0;
      if (!quiet) std::printf("  %s (kinds 1-10)\n", m.name);
      // Prints the lower triangle of the table: row a holds distances to kinds 1..a, so the first
      // row is empty.
      for (int a = 0; a < 10; a++) {
        if (!quiet) std::printf("   %2d", a + 1);
        for (int b = 0; b < a; b++) {
          double d = ciede2000(lab[a], lab[b]);
          if (!quiet) std::printf(" %5.1f", d);
          if (d < m.min) under++;
          // The comparison is strict, so on a tie the first pair found is kept.
          if (d < lowest) { lowest = d; la = a; lb = b; }
        }
        if (!quiet) std::printf("\n");
      }
      // This summary prints even with --quiet. lb is below la, so the smaller kind is printed
      // first.
      std::printf("  %-12s lowest %5.1f (kinds %d and %d), %d pairs under %.0f\n", m.name, lowest, lb + 1, la + 1, under, m.min);
      // Each vision mode with a pair under its limit adds one failure, so one file can add up to
      // three.
      if (under) failures++;
    }
  }
  return failures ? 1 : 0;
}
