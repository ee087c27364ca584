// The font files of the toolkit and of the skin, as read-only data with start and end symbols.
  .section .rodata.tarnel_fonts, "a", @progbits

  .balign 16
  .globl tarnel_font_liberation_sans_regular
  .hidden tarnel_font_liberation_sans_regular
tarnel_font_liberation_sans_regular:
  .incbin "LiberationSans-Regular.ttf"
  .globl tarnel_font_liberation_sans_regular_end
  .hidden tarnel_font_liberation_sans_regular_end
tarnel_font_liberation_sans_regular_end:

  .balign 16
  .globl tarnel_font_liberation_sans_bold
  .hidden tarnel_font_liberation_sans_bold
tarnel_font_liberation_sans_bold:
  .incbin "LiberationSans-Bold.ttf"
  .globl tarnel_font_liberation_sans_bold_end
  .hidden tarnel_font_liberation_sans_bold_end
tarnel_font_liberation_sans_bold_end:

  .balign 16
  .globl tarnel_font_besley_bold
  .hidden tarnel_font_besley_bold
tarnel_font_besley_bold:
  .incbin "Besley-Bold.ttf"
  .globl tarnel_font_besley_bold_end
  .hidden tarnel_font_besley_bold_end
tarnel_font_besley_bold_end:

  .section .note.GNU-stack, "", @progbits
