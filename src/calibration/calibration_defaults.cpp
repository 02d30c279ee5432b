// The built-in calibration set that every connect writes before the board's own calibration is
// read from its EEPROM. Only the fields named here are written; everything else (the per-driver
// output-level sets, the jitter headers and tables beyond the SJ defaults, FM, eye steps, rows
// 4-15 and entries 8-15 of the per-channel arrays) keeps its value.
#include <algorithm>
#include <cstring>

#include "calibration/calibration_table.h"
#include "calibration/eql_default_tables.h"

namespace vantor::calibration {
namespace {

constexpr double kDefaultEyeVerticalScale = 1.5;
constexpr int kDefaultRows = 4;      // rows 0-3 of the row arrays
constexpr int kDefaultChannels = 8;  // entries 0-7 of the per-channel arrays
constexpr int kDefaultSjBands = 5;   // SJ bands 0-4, quartic terms only
constexpr double kDefaultMvPerStep = 1.0;
constexpr double kDefaultAttenuation = 0.0;
constexpr std::uint8_t kDefaultRxConnected = 1;

using Row = double[kQuarticTerms];

// The identity quartic: the code equals x.
constexpr Row kQuarticRowA{0, 0, 0, 1, 0};

constexpr Row kQuarticRowB{1.88531951723151e-13, -1.61204759347748e-09, 4.81802653572858e-06,
                           -0.00584734214407818, 2.51217268574609};

// Output level in mV to level code, per channel (x^4 first); lower-rate and higher-rate sets.
constexpr Row kOutputLevelRows[kDefaultRows]{
    {-2.77487975365882e-09, 7.25478678594986e-06, -0.00637583654043463, 3.80105139020125,
     799.176446323065},
    {-2.71934716003214e-09, 7.14006527716529e-06, -0.00630875431907286, 3.77922081604539,
     786.412980037215},
    {-2.84460829577103e-09, 7.37120846532870e-06, -0.00644016218937522, 3.82563290947731,
     812.859371246680},
    {-2.80105361749122e-09, 7.30114728260453e-06, -0.00640338812505171, 3.80918806457214,
     774.306118529407},
};
constexpr Row kOutputLevelRowsHigh[kDefaultRows]{
    {6.39537693032573e-09, -7.71607008583394e-06, 0.00127746254800622, 2.61313645902405,
     807.923120812547},
    {6.27119025643918e-09, -7.60238917441506e-06, 0.00124913307642885, 2.62781930562244,
     823.617204418873},
    {6.48825390761052e-09, -7.80530562318470e-06, 0.00130602547715342, 2.59847166350128,
     795.258413961420},
    {6.33418560231879e-09, -7.66372093450517e-06, 0.00126084611973264, 2.62042757813651,
     816.084293375162},
};

// Skew quintics (x^5 first). Each group of four: code to ps below 18 Gb/s, code to ps from
// 18 Gb/s, ps to code below 18 Gb/s, ps to code from 18 Gb/s. The ps-to-code rows of model
// 5846 invert its code-to-ps rows to within 0.1 code over 0-100 ps (codes 0-21000).
constexpr double kSkewPolynomials[kSkewRows][kQuinticTerms]{
    // every model but 5846
    {6.85047676706884e-16, -7.43336260767762e-12, 2.35712282746292e-08, -1.28286770507224e-05,
     0.011521424865735, -1.04338749869583},
    {9.3264987859581e-16, -1.0303879005814e-11, 3.52865672989744e-08, -3.21307169052146e-05,
     0.0216218853864835, -0.797413526136674},
    {4.65571502066362e-07, -0.000178173577840649, 0.0262886748203475, -1.84902795667058,
     78.3838748295942, 168.690069879526},
    {5.0467580315101e-07, -0.000196196085332495, 0.0295121871409737, -2.12699111768629,
     89.2746783266727, 41.5247886385973},
    // model 5846, variant 0
    {-2.70361e-22, 2.42587e-17, -8.77959e-13, 1.41124e-08, 0.00478, -0.412},
    {-3.02137e-22, 2.68438e-17, -9.63447e-13, 1.52819e-08, 0.00452, -0.297},
    {2.27379019274373e-08, -9.48838302148747e-06, 0.00161221339224075, -0.12289435949494,
     209.065537311133, 86.2349154104686},
    {3.53279892488545e-08, -1.38154936668871e-05, 0.00220397058287596, -0.157139131504512,
     221.092998474995, 65.7821498723008},
    // model 5846, variant 1
    {-2.25369e-22, 2.15603e-17, -7.95102e-13, 1.25229e-08, 0.00487, -0.455},
    {-2.85066e-22, 2.54422e-17, -9.21905e-13, 1.452e-08, 0.00462, -0.338},
    {1.69395159888351e-08, -7.6705948626538e-06, 0.00135640342395018, -0.103302992425563,
     205.215221071715, 93.4561685882456},
    {2.92759688984231e-08, -1.17502256860226e-05, 0.00193460084242252, -0.139956590391088,
     216.310605576209, 73.2192325954071},
};

template <typename Array>
void CopyArray(Array& to, const Array& from) {
  std::memcpy(&to, &from, sizeof(Array));
}

using TableRows = double[kTableChannels][kQuarticTerms];

void CopyRows(TableRows& to, const Row (&from)[kDefaultRows]) {
  for (int r = 0; r < kDefaultRows; ++r) std::copy_n(from[r], kQuarticTerms, to[r]);
}

void FillRows(TableRows& to, const Row& row) {
  for (int r = 0; r < kDefaultRows; ++r) std::copy_n(row, kQuarticTerms, to[r]);
}

}  // namespace

void CalibrationTable::LoadDefaults() {
  eyeVerticalScale = kDefaultEyeVerticalScale;
  FillRows(quarticRowsA, kQuarticRowA);
  FillRows(quarticRowsB, kQuarticRowB);
  CopyRows(outputLevelRows, kOutputLevelRows);
  CopyRows(outputLevelRowsHigh, kOutputLevelRowsHigh);
  CopyArray(stepMvPolynomial, kEyeScalePolynomial);
  std::fill_n(mvPerStep, kDefaultChannels, kDefaultMvPerStep);
  std::fill_n(attenuation, kDefaultChannels, kDefaultAttenuation);
  std::fill_n(rxConnected, kDefaultChannels, kDefaultRxConnected);
  CopyArray(skewPolynomials, kSkewPolynomials);
  CopyArray(eqlStepToMv, defaults::kEqlStepToMv);
  CopyArray(eqlMvToStep, defaults::kEqlMvToStep);
  CopyArray(eqlHVStepToMv, defaults::kEqlHVStepToMv);
  CopyArray(eqlHVMvToStep, defaults::kEqlHVMvToStep);
  // No SJ calibration until one is loaded: the quartic terms of bands 0-4 are zero; the two
  // host values and bands 5-9 keep theirs.
  for (int c = 0; c < kDefaultChannels; ++c)
    for (int b = 0; b < kDefaultSjBands; ++b)
      std::fill_n(pmsjCoefficients[c][b], kQuarticTerms, 0.0);
}

}  // namespace vantor::calibration
