// The amp head's pictures as read-only data with start and end symbols.
  .section .rodata.tarnel_artwork, "a", @progbits

  .macro picture name, file
  .balign 16
  .globl tarnel_artwork_\name
  .hidden tarnel_artwork_\name
tarnel_artwork_\name:
  .incbin "\file"
  .globl tarnel_artwork_\name\()_end
  .hidden tarnel_artwork_\name\()_end
tarnel_artwork_\name\()_end:
  .endm

  picture panel, "panel.jpg"
  picture panel1x, "panel_1x.rgba"
  picture panel2x, "panel_2x.rgba"
  picture skirt, "skirt.rgba"
  picture skirt1x, "skirt_1x.rgba"
  picture skirt2x, "skirt_2x.rgba"
  picture pointer, "pointer.rgba"
  picture pointer1x, "pointer_1x.rgba"
  picture pointer2x, "pointer_2x.rgba"
  picture keyOff, "keyOff.rgba"
  picture keyOff1x, "keyOff_1x.rgba"
  picture keyOff2x, "keyOff_2x.rgba"
  picture keyOn, "keyOn.rgba"
  picture keyOn1x, "keyOn_1x.rgba"
  picture keyOn2x, "keyOn_2x.rgba"
  picture jewelOff, "jewelOff.rgba"
  picture jewelOff1x, "jewelOff_1x.rgba"
  picture jewelOff2x, "jewelOff_2x.rgba"
  picture jewelOn, "jewelOn.rgba"
  picture jewelOn1x, "jewelOn_1x.rgba"
  picture jewelOn2x, "jewelOn_2x.rgba"
  picture toggle, "toggle.rgba"
  picture toggle1x, "toggle_1x.rgba"
  picture toggle2x, "toggle_2x.rgba"
  picture toggleMono, "toggleMono.rgba"
  picture toggleMono1x, "toggleMono_1x.rgba"
  picture toggleMono2x, "toggleMono_2x.rgba"

  .section .note.GNU-stack, "", @progbits
