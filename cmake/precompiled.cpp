// The translation unit that precompiled.h is precompiled with (see build_speed.cmake).
