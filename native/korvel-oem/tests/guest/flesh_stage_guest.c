// A stand-in for the imaging library's flesh analysis with the same calling
// contract and object layout, for the stage's tests: a method (object in
// ECX) of eight argument words that it removes, reading the parameter
// record, the three tables, the picture and the offsets, and writing the
// result record. Beside it: a start-up that runs two constructors and a
// message method that faults unless the stage's hook returns for it. It
// imports nothing.
#define GUEST_EXPORT __declspec(dllexport)

static volatile int constructed;

static void constructor_first(void) { constructed += 1; }
static void constructor_last(void) { constructed += 10; }

// The library's start-up, which the session runs on loading it: its
// constructors, then its consent to load.
int __stdcall DllMainCRTStartup(void *module, unsigned reason, void *reserved) {
  (void)module;
  (void)reserved;
  if (reason == 1) {
    constructor_first();
    constructor_last();
  }
  return 1;
}

// Reads through an address the compiler cannot see (0): a fault unless the
// stage's hook returns before the first instruction.
static const char *const *volatile nowhere;
GUEST_EXPORT __attribute__((noinline)) const char *flesh_stage_guest_message(void) { return *nowhere; }

struct Picture {
  int metric, layout, packing, width, height, bands, bits, stride;
  const unsigned short *image;
};

// Results: mean of channel 0 plus offset 0 (when applied), the tables'
// first entries summed, fleshNeutralAim, the constructors' mark, then as
// a 32-bit word, for a picture 14 wide, the message's first byte plus
// 1000; the shift
// is loff plus offset 1 in all three channels. A picture 13 wide fails
// with the error object 0x1234abcd.
GUEST_EXPORT void __attribute__((thiscall))
flesh_stage_guest_analyze(unsigned char *self, unsigned *error, unsigned *scene, const struct Picture *picture,
                          const struct Picture *second, const short *offsets, unsigned exposure, int apply, int belief) {
  const unsigned char *params = self + 24;
  double *result = (double *)(self + 24776);
  short *shift = (short *)(self + 24776 + 48);
  const double *const *tables = (const double *const *)(params + 56);
  unsigned *body = (unsigned *)(unsigned long)scene[3];
  unsigned sum = 0;
  int i;
  (void)second;
  (void)exposure;
  (void)belief;
  scene[1] += 1;
  if (picture->width == 13) {
    scene[1] -= 1;
    *error = 0x1234ABCDu;
    return;
  }
  for (i = 0; i < picture->width * picture->height; ++i) sum += picture->image[3 * i];
  result[0] = (double)sum / (picture->width * picture->height) + (apply ? offsets[0] : 0);
  result[1] = tables[0][0] + tables[1][0] + tables[2][0];
  result[2] = *(const double *)(params + 20616);
  result[3] = constructed + body[3];  // the scene body reads as scene 0
  if (picture->width == 14) *(int *)(result + 5) = flesh_stage_guest_message()[0] + 1000;
  shift[0] = shift[1] = shift[2] = (short)(*(const short *)(params + 24) + offsets[1]);
  scene[1] -= 1;
  *error = 0;
}
