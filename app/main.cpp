#include "app/LumoraMain.h"

int main(int argc, char** argv)
{
    return LumoraMain(argc, argv);
}
