// A stand-in for the imaging library whose scene-balance routine never
// returns: every other routine the stage calls answers at once with
// success, so a roll reaches the balance routine and stops there until the
// emulator's call limit ends the call.
#define GUEST_EXPORT __declspec(dllexport)

typedef int int32;

static int32 pcode_record[4];
static volatile int32 turns;

GUEST_EXPORT int32 SbaDecodePcode(const void *block, int32 length, int32 **result) {
  (void)block;
  (void)length;
  *result = pcode_record;
  return 0;
}

GUEST_EXPORT int32 Makesfs(const short *definition, unsigned char *table) {
  (void)definition;
  (void)table;
  return 0;
}

GUEST_EXPORT int32 createAlgData(void *a, void *b, int32 c, int32 d, void *e, void *f, void *g, void *h, void *i,
                                 int32 j, int32 k, void *l) {
  (void)a, (void)b, (void)c, (void)d, (void)e, (void)f, (void)g, (void)h, (void)i, (void)j, (void)k, (void)l;
  return 0;
}

GUEST_EXPORT int32 Sba(void *a, void *b, void *c, int32 d, int32 e, void *f, void *g, void *h, int32 i, int32 j,
                       void *k, void *l, void *m) {
  (void)a, (void)b, (void)c, (void)d, (void)e, (void)f, (void)g, (void)h, (void)i, (void)j, (void)k, (void)l, (void)m;
  for (;;) ++turns;
  return 0;
}

GUEST_EXPORT int32 Preference(void *a, void *b, void *c, void *d, int32 e) {
  (void)a, (void)b, (void)c, (void)d, (void)e;
  return 0;
}

GUEST_EXPORT int32 SbaCalcFosResults(int32 a, int32 b, void *c, void *d, int32 e, int32 f, void *g, void *h, void *i,
                                     void *j) {
  (void)a, (void)b, (void)c, (void)d, (void)e, (void)f, (void)g, (void)h, (void)i, (void)j;
  return 0;
}

GUEST_EXPORT int32 SbaBuildSCPLuts(int32 a, int32 b, int32 c, int32 d, int32 e, int32 f, int32 g, int32 h, void *i,
                                   void *j, void *k, void *l, void *m) {
  (void)a, (void)b, (void)c, (void)d, (void)e, (void)f, (void)g, (void)h, (void)i, (void)j, (void)k, (void)l, (void)m;
  return 0;
}

// The library's entry point; the emulator never runs it.
int __stdcall DllMainCRTStartup(void *module, unsigned reason, void *reserved) {
  (void)module;
  (void)reason;
  (void)reserved;
  return 1;
}
