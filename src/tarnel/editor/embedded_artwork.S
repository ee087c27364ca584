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
  picture skirt, "skirt.png"
  picture pointer, "pointer.png"
  picture keyOff, "keyOff.png"
  picture keyOn, "keyOn.png"
  picture jewelOff, "jewelOff.png"
  picture jewelOn, "jewelOn.png"
  picture toggle, "toggle.png"
  picture panel1x, "panel_1x.rgba"

  .section .note.GNU-stack, "", @progbits
