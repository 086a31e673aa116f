#pragma once
// Window sizes and positions are kept in twips (1440 to the inch); widgets
// measure in pixels. All conversions go through these two.
int PixelsToTwips(int pixels);
int TwipsToPixels(int twips);
// Twips per pixel on this screen (15 at 96 dots per inch).
double TwipsPerPixel();
