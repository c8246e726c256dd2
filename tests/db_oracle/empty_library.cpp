// A shared library named like the Oracle client that offers none of its functions.
extern "C" __attribute__((visibility("default"))) int notTheOracleClient()
{
    return 0;
}
