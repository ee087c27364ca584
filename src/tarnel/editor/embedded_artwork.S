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
  picture pointer, "pointer.rgba"
  picture keyOff, "keyOff.rgba"
  picture keyOn, "keyOn.rgba"
  picture jewelOff, "jewelOff.rgba"
  picture jewelOn, "jewelOn.rgba"
  picture toggle, "toggle.rgba"

  .section .note.GNU-stack, "", @progbits
