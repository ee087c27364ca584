// The font files of the toolkit and of the skin, as read-only data with start and end symbols.
  .section .rodata.tarnel_fonts, "a", @progbits

  .balign 16
  .globl heddle_font_liberation_sans_regular
  .hidden heddle_font_liberation_sans_regular
heddle_font_liberation_sans_regular:
  .incbin "LiberationSans-Regular.ttf"
  .globl heddle_font_liberation_sans_regular_end
  .hidden heddle_font_liberation_sans_regular_end
heddle_font_liberation_sans_regular_end:

  .balign 16
  .globl heddle_font_liberation_sans_bold
  .hidden heddle_font_liberation_sans_bold
heddle_font_liberation_sans_bold:
  .incbin "LiberationSans-Bold.ttf"
  .globl heddle_font_liberation_sans_bold_end
  .hidden heddle_font_liberation_sans_bold_end
heddle_font_liberation_sans_bold_end:

  .balign 16
  .globl heddle_font_besley_bold
  .hidden heddle_font_besley_bold
heddle_font_besley_bold:
  .incbin "Besley-Bold.ttf"
  .globl heddle_font_besley_bold_end
  .hidden heddle_font_besley_bold_end
heddle_font_besley_bold_end:

  .section .note.GNU-stack, "", @progbits
